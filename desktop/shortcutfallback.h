#pragma once
// Two ways of having keys, the first preferred: the desktop portal, which a Wayland session may
// offer, and the X server's grabs. The first is kept only once it has answered with keys bound;
// a first way that fails, or binds nothing, is let go for good and the second takes every
// combination. What the first would not bind the second takes, and only what neither could have
// is unavailable.
#include "desktop/shortcutbackend.h"

#include <functional>
#include <memory>

class ShortcutFallback : public ShortcutBackend
{
    Q_OBJECT
public:
    using Maker = std::function<std::unique_ptr<ShortcutBackend>()>;
    // `second` is made when it is first needed; it may make nothing (no X server).
    ShortcutFallback(std::unique_ptr<ShortcutBackend> first, Maker second,
                     QObject* parent = nullptr);
    ~ShortcutFallback() override;

    void bind(const QList<Binding>& bindings) override;
    void setSuspended(bool suspended) override;

    // Whether the first way is still in use (for the tests and for telling the user).
    bool usesFirst() const { return m_first != nullptr; }
    bool usesSecond() const { return m_second != nullptr; }

private:
    void firstBound(const QList<int>& unavailable);
    // The second way takes `bindings`; the answer is told as the whole's.
    void bindSecond(const QList<Binding>& bindings);

    std::unique_ptr<ShortcutBackend> m_first;
    Maker m_makeSecond;
    std::unique_ptr<ShortcutBackend> m_second;
    bool m_secondMade = false;
    bool m_suspended = false;
    QList<Binding> m_bindings;
};
