// The error of every step of the updater that can fail (a download, a
// signature, an archive, a file): its text is what the user is shown.
//
//   throw ERenova(QStringLiteral("Assinatura inválida: %1").arg(url));
//   catch (const ERenova &e) { ShowMessage(prefix + e.Message()); }
#pragma once

#include <QString>

#include <stdexcept>

class ERenova : public std::runtime_error {
public:
    explicit ERenova(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString Message() const { return QString::fromUtf8(what()); }
};
