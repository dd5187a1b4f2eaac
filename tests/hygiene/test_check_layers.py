#!/usr/bin/env python3
"""The layer check on small trees of its own: every include form that reaches another layer
is refused with its file and line, an include cycle between files is refused, a clean tree
passes. Usage: test_check_layers.py PATH_TO_CHECK_LAYERS_PY"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None
RULES = ["core:", "widgets:core", "overlay:core,widgets"]


class CheckLayers(unittest.TestCase):
    def run_on(self, files):
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            base = {"core/value.h": "#pragma once\n", "core/value.cpp": '#include "core/value.h"\n',
                    "widgets/button.h": '#pragma once\n#include "core/value.h"\n',
                    "overlay/window.h": "#pragma once\n", "overlay/window.cpp": ""}
            base.update(files)
            for name, text in base.items():
                path = root / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text, encoding="utf-8")
            done = subprocess.run([sys.executable, SCRIPT, str(root)] + RULES,
                                  capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_clean_tree_passes(self):
        code, out = self.run_on({"overlay/window.cpp": '#include <widgets/button.h>\n'
                                                       '#include "../core/value.h"\n'
                                                       '#include "window.h"\n#include <QWidget>\n'})
        self.assertEqual(code, 0, out)

    def test_every_include_form_upward_is_refused(self):
        forms = {
            "quoted": '#include "overlay/window.h"\n',
            "angle": "#include <overlay/window.h>\n",
            "spaced": '  #  include   <overlay/window.h>\n',
            "relative": '#include "../overlay/window.h"\n',
            "relative from deeper": '#include "../../overlay/window.h"\n',
            "missing header": "#include <overlay/nothere.h>\n",
        }
        for form, line in forms.items():
            with self.subTest(form=form):
                where = "core/sub/planted.cpp" if "deeper" in form else "core/planted.cpp"
                code, out = self.run_on({where: "// planted\n" + line})
                self.assertEqual(code, 1, out)
                self.assertIn(f"{where}:2: core/ may not include overlay/", out)

    def test_include_across_is_refused(self):
        code, out = self.run_on({"core/planted.h": '#include "../widgets/button.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn("core/planted.h:1: core/ may not include widgets/", out)

    def test_cycle_between_files_is_refused(self):
        # Each source includes the other's header: the headers alone form no cycle.
        code, out = self.run_on({"widgets/a.h": "#pragma once\n", "widgets/b.h": "#pragma once\n",
                                 "widgets/a.cpp": '#include "widgets/a.h"\n#include "widgets/b.h"\n',
                                 "widgets/b.cpp": '#include "b.h"\n#include "a.h"\n'})
        self.assertEqual(code, 1, out)
        self.assertIn("widgets/a <-> widgets/b", out)

    def test_rules_out_of_order_are_refused(self):
        with tempfile.TemporaryDirectory() as d:
            done = subprocess.run([sys.executable, SCRIPT, d, "widgets:core", "core:"],
                                  capture_output=True, text=True)
        self.assertEqual(done.returncode, 1, done.stdout)
        self.assertIn("layer widgets relies on ['core']", done.stdout)


if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
