#pragma once
// The pictures of the information windows (res/info.qrc) live in the static program library;
// a linker keeps them only when something asks for them, so every user calls this first.
void InitInfoResources();
