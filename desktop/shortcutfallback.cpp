#include "desktop/shortcutfallback.h"

ShortcutFallback::ShortcutFallback(std::unique_ptr<ShortcutBackend> first, Maker second,
                                   QObject* parent)
    : ShortcutBackend(parent), m_first(std::move(first)), m_makeSecond(std::move(second))
{
    if (m_first) {
        connect(m_first.get(), &ShortcutBackend::activated, this, &ShortcutBackend::activated);
        connect(m_first.get(), &ShortcutBackend::bound, this, &ShortcutFallback::firstBound);
    }
}

ShortcutFallback::~ShortcutFallback() = default;

void ShortcutFallback::bind(const QList<Binding>& bindings)
{
    m_bindings = bindings;
    if (m_first)
        m_first->bind(bindings); // the second follows the first's answer
    else
        bindSecond(bindings);
}

void ShortcutFallback::setSuspended(bool suspended)
{
    m_suspended = suspended;
    if (m_first) m_first->setSuspended(suspended);
    if (m_second) m_second->setSuspended(suspended);
}

void ShortcutFallback::firstBound(const QList<int>& unavailable)
{
    QList<Binding> rest;
    bool anyBound = false;
    for (const Binding& b : std::as_const(m_bindings)) {
        if (int(b.keys.key()) == 0) continue;
        if (unavailable.contains(b.action))
            rest.append(b);
        else
            anyBound = true;
    }
    if (!anyBound && !rest.isEmpty()) {
        // A portal whose session could not be had, or that binds nothing (a desktop whose
        // portal has no shortcut service behind it): no key would ever come from it.
        ShortcutBackend* first = m_first.release();
        first->disconnect(this);
        first->deleteLater(); // this runs inside its signal
        bindSecond(m_bindings);
        return;
    }
    bindSecond(rest);
}

void ShortcutFallback::bindSecond(const QList<Binding>& bindings)
{
    if (!m_secondMade && !bindings.isEmpty()) {
        m_secondMade = true;
        if (m_makeSecond) m_second = m_makeSecond();
        if (m_second) {
            connect(m_second.get(), &ShortcutBackend::activated, this, &ShortcutBackend::activated);
            connect(m_second.get(), &ShortcutBackend::bound, this, &ShortcutBackend::bound);
            m_second->setSuspended(m_suspended);
        }
    }
    if (m_second) {
        m_second->bind(bindings); // answers as the whole
        return;
    }
    QList<int> none;
    for (const Binding& b : bindings)
        if (int(b.keys.key()) != 0) none.append(b.action);
    emit bound(none);
}
