/*
 * Keeps a process-wide map from class name to window factory and opens windows from it.
 */
#include "platform/ui/window_registry.h"

#include "platform/ui/modal_windows.h"

#include <QDialog>
#include <QHash>

#include <memory>

namespace {

QHash<QString, TWindowFactory> &Factories()
{
    // Built on first use, so a registration made during static initialisation finds the map ready.
    static QHash<QString, TWindowFactory> factories;
    return factories;
}

} // namespace

void RegisterWindow(const QString &className, TWindowFactory factory)
{
    Factories().insert(className, std::move(factory));
}

void UnregisterWindow(const QString &className)
{
    Factories().remove(className);
}

bool IsWindowRegistered(const QString &className)
{
    return Factories().contains(className);
}

QStringList RegisteredWindows()
{
    QStringList names = Factories().keys();
    names.sort();
    return names;
}

bool ShowRegisteredWindow(const QString &className, QWidget *owner)
{
    const auto it = Factories().constFind(className);
    if (it == Factories().constEnd() || !*it)
        return false;
    // Takes ownership of the factory's window, which is freed on return, even by an exception; a
    // factory may return null, which counts as not shown.
    std::unique_ptr<QDialog> window((*it)(owner));
    if (!window)
        return false;
    ShowModalWindow(*window);
    return true;
}
