// The windows that other libraries offer to the main window's menu, by class
// name: each library registers its windows once at start-up; the menu opens
// a registered window modally with the main window as owner and frees it when
// it closes. A name nobody registered opens nothing.
//
//   RegisterWindow("TfrmCadCliente", [](QWidget *owner) { return new TfrmCadCliente(owner); });
//   ShowRegisteredWindow("TfrmCadCliente", this);   // true: shown and freed
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

using TWindowFactory = std::function<QDialog *(QWidget *owner)>;

// Registers (or replaces) the factory of a window class.
void RegisterWindow(const QString &className, TWindowFactory factory);
// Removes it (tests).
void UnregisterWindow(const QString &className);
bool IsWindowRegistered(const QString &className);
// The class names registered, in alphabetical order.
QStringList RegisteredWindows();
// Creates the window, shows it modally (through the modal-window service),
// frees it; false when not registered.
bool ShowRegisteredWindow(const QString &className, QWidget *owner);
