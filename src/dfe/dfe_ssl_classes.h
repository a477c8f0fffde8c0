// The back-end classes of the security facade: which class each choice
// selects, and the registry through which the back-ends make themselves
// known (a class reference: its name and how to create one for a facade).
// The base classes are always there; a concrete back-end is there once its
// creator is registered: the built-in ones by DFeSSLClasses::
// RegistrarBackendsNativos (dfe/ssl/ssl_backends.h), which the layers above
// run (the NF-e component when it is made), in tests also a stand-in.
//
//   DFeSSLClasses::NomeClasseCrypt(cryOpenSSL)            // "TDFeOpenSSL"
//   DFeSSLClasses::RegistrarCrypt("TDFeOpenSSL",
//       [](TDFeSSL &ssl) { return std::make_unique<TDFeOpenSSL>(ssl); });
#pragma once

#include "dfe/dfe_ssl_types.h"

#include <QString>

#include <functional>
#include <memory>

class TDFeSSL;
class TDFeSSLCryptClass;
class TDFeSSLHttpClass;
class TDFeSSLXmlSignClass;

template <class Base>
using TDFeSSLCreator = std::function<std::unique_ptr<Base>(TDFeSSL &)>;

// A class reference: the class name and its creator.
template <class Base>
struct TDFeSSLClassRef {
    QString ClassName;
    TDFeSSLCreator<Base> Create;
};
using TDFeSSLCryptClassRef = TDFeSSLClassRef<TDFeSSLCryptClass>;
using TDFeSSLHttpClassRef = TDFeSSLClassRef<TDFeSSLHttpClass>;
using TDFeSSLXmlSignClassRef = TDFeSSLClassRef<TDFeSSLXmlSignClass>;

namespace DFeSSLClasses {

// The class a choice selects: cryOpenSSL TDFeOpenSSL, cryCapicom
// TDFeCapicom, cryWinCrypt TDFeWinCrypt, any other TDFeSSLCryptClass.
QString NomeClasseCrypt(TSSLCryptLib lib);
// httpWinINet and httpWinHttp TDFeHttpWinHttp (one class for both),
// httpOpenSSL TDFeHttpOpenSSL, httpIndy TDFeHttpIndy, any other TDFeSSLHttpClass.
QString NomeClasseHttp(TSSLHttpLib lib);
// xsMsXml TDFeSSLXmlSignMsXml, xsMsXmlCapicom TDFeSSLXmlSignMsXmlCapicom,
// xsLibXml2 TDFeSSLXmlSignLibXml2, xsNone TDFeSSLXmlSignClass; xsXmlSec
// selects none (the facade refuses it).
QString NomeClasseXmlSign(TSSLXmlSignLib lib);

// Registers (or replaces) the creator of a class name.
void RegistrarCrypt(const QString &className, TDFeSSLCreator<TDFeSSLCryptClass> creator);
void RegistrarHttp(const QString &className, TDFeSSLCreator<TDFeSSLHttpClass> creator);
void RegistrarXmlSign(const QString &className, TDFeSSLCreator<TDFeSSLXmlSignClass> creator);
// Forgets a registration (the base classes stay).
void RemoverRegistro(const QString &className);

// The class reference of a name; its Create is empty when the class is not
// registered.
TDFeSSLCryptClassRef ClasseCrypt(const QString &className);
TDFeSSLHttpClassRef ClasseHttp(const QString &className);
TDFeSSLXmlSignClassRef ClasseXmlSign(const QString &className);

} // namespace DFeSSLClasses
