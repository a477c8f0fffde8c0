// The exception of the electronic-document framework, base of the NF-e
// component's exception.
//
//   throw EFisDFeException(QStringLiteral("Certificado não informado"));
//   catch (const EFisDFeException &e) { show(e.Message()); }
#pragma once

#include <QString>

#include <stdexcept>

class EFisDFeException : public std::runtime_error {
public:
    // The message passes through FisStr.
    explicit EFisDFeException(const QString &message);
    static EFisDFeException Create(const QString &message) { return EFisDFeException(message); }
    // The message as it stands.
    static EFisDFeException CreateDef(const QString &message);

    QString Message() const { return QString::fromUtf8(what()); }

protected:
    struct AsItStands {};
    EFisDFeException(const QString &message, AsItStands);
};

class EFisDFeExceptionNoPrivateKey : public EFisDFeException {
public:
    using EFisDFeException::EFisDFeException;
};
