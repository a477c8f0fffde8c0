// Modal windows shown through one service, so that a test fills and closes
// each window the code opens (TModalScript) instead of an event loop
// waiting for a user.
//
//   TfrmEmpresa frm(this);
//   ShowModalWindow(frm);              // frm.exec(), or the script's step
//
//   TModalScript modals;               // in a test
//   modals.Expect("TfrmEmpresa", [](QDialog &d) { ...; d.close(); });
#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

class QDialog;

using TModalHandler = std::function<int(QDialog &)>;

// Installs a handler (an empty one restores exec()); returns the previous one.
TModalHandler SetModalHandler(TModalHandler handler);
// Shows the window modally and returns its result; then the window that had
// the focus is activated again and its focused control gets the focus back.
int ShowModalWindow(QDialog &window);

// Answers the modal windows in order, each by its object name (the
// windows set their class name there): the step gets the window shown, does what a user would and
// closes it. A window not expected, or one expected and never shown, is a
// failure with its name.
class TModalScript {
public:
    TModalScript();
    ~TModalScript();
    TModalScript(const TModalScript &) = delete;
    TModalScript &operator=(const TModalScript &) = delete;

    void Expect(const QString &name, std::function<void(QDialog &)> step);
    const QStringList &Log() const { return log_; }
    QStringList Failures() const;

private:
    int Show(QDialog &window);

    std::deque<std::pair<QString, std::function<void(QDialog &)>>> pending_;
    QStringList log_;
    QStringList unexpected_;
    TModalHandler previous_;
};

// The name a script knows a window by.
QString ModalWindowName(const QDialog &window);
