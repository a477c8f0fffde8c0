/*
 * Lets a replaceable handler stand in for a dialog's own event loop. The script installs itself as
 * that handler for its lifetime and puts the previous one back on destruction, so nested scripts
 * must end in reverse order of creation. Expected windows are taken from the front of a queue, and
 * mismatches are collected as text for Failures instead of being thrown.
 */
#include "platform/ui/modal_windows.h"

#include "platform/ui/focus_return.h"

#include <QApplication>
#include <QDialog>

namespace {

TModalHandler &Installed()
{
    static TModalHandler handler;
    return handler;
}

} // namespace

TModalHandler SetModalHandler(TModalHandler handler)
{
    TModalHandler previous = std::move(Installed());
    Installed() = std::move(handler);
    return previous;
}

int ShowModalWindow(QDialog &window)
{
    const TFocoDeVolta foco;
    if (Installed())
        return Installed()(window);
    return window.exec();
}

QString ModalWindowName(const QDialog &window)
{
    return window.objectName().isEmpty() ? QString::fromLatin1(window.metaObject()->className())
                                         : window.objectName();
}

// The handler captures this, which is why the class cannot be copied. previous_ is declared last,
// so the queue and logs already exist when the handler goes in.
TModalScript::TModalScript() : previous_(SetModalHandler([this](QDialog &w) { return Show(w); })) {}

TModalScript::~TModalScript() { SetModalHandler(std::move(previous_)); }

void TModalScript::Expect(const QString &name, std::function<void(QDialog &)> step)
{
    pending_.emplace_back(name, std::move(step));
}

int TModalScript::Show(QDialog &window)
{
    const QString name = ModalWindowName(window);
    log_ << name;
    // On a mismatch the front expectation stays queued, still waiting for its own window.
    if (pending_.empty() || pending_.front().first != name) {
        unexpected_ << QStringLiteral("unexpected window: ") + name;
        return QDialog::Rejected;
    }
    // The step leaves the queue before it runs, so a window opened from inside it meets the next
    // expectation.
    auto step = std::move(pending_.front().second);
    pending_.pop_front();
    // A dialog shown earlier may still hold an accepted result; this clears it.
    window.setResult(QDialog::Rejected);
    window.show();
    step(window);
    if (window.isVisible())
        window.close();
    return window.result();
}

QStringList TModalScript::Failures() const
{
    QStringList all = unexpected_;
    for (const auto &p : pending_)
        all << QStringLiteral("window never shown: ") + p.first;
    return all;
}
