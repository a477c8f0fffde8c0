/*
 * Turns a back-end choice into a class name, and a class name into a function that creates the
 * back-end for a given facade. A caller takes the name for its enum value, looks it up and
 * receives a class reference. All creators sit in one registry behind one lock, in a separate hash
 * for each kind, so a name registered as a transport is not found among the crypt classes. A
 * registration must come before the lookup that needs it, since a reference is a copy taken at
 * that moment.
 */
#include "dfe/dfe_ssl_classes.h"

#include "dfe/dfe_ssl_crypt.h"
#include "dfe/dfe_ssl_http.h"
#include "dfe/dfe_ssl_xmlsign.h"

#include <QHash>

#include <mutex>

namespace DFeSSLClasses {

namespace {

struct Registry {
    QHash<QString, TDFeSSLCreator<TDFeSSLCryptClass>> crypt;
    QHash<QString, TDFeSSLCreator<TDFeSSLHttpClass>> http;
    QHash<QString, TDFeSSLCreator<TDFeSSLXmlSignClass>> xmlSign;
    bool filled = false;
};

// Guards the three hashes and the filled flag. Lookups copy the creator out under it, so a caller
// creates its back-end after the lock is released.
std::recursive_mutex gLock;

// Called with gLock held; the first call registers the base classes.
Registry &TheRegistry()
{
    static Registry r;
    if (!r.filled) {
        // The base entries go in before the caller's own insert, because each access comes through
        // here; a registration under a base name therefore replaces that entry and is not
        // overwritten later.
        r.filled = true;
        r.crypt.insert(QStringLiteral("TDFeSSLCryptClass"),
                       [](TDFeSSL &ssl) { return std::make_unique<TDFeSSLCryptClass>(ssl); });
        r.http.insert(QStringLiteral("TDFeSSLHttpClass"),
                      [](TDFeSSL &ssl) { return std::make_unique<TDFeSSLHttpClass>(ssl); });
        r.xmlSign.insert(QStringLiteral("TDFeSSLXmlSignClass"),
                         [](TDFeSSL &ssl) { return std::make_unique<TDFeSSLXmlSignClass>(ssl); });
    }
    return r;
}

bool IsBase(const QString &className)
{
    return className == QLatin1String("TDFeSSLCryptClass") || className == QLatin1String("TDFeSSLHttpClass") ||
           className == QLatin1String("TDFeSSLXmlSignClass");
}

template <class Base>
TDFeSSLClassRef<Base> Find(const QHash<QString, TDFeSSLCreator<Base>> &map, const QString &className)
{
    // value() gives an empty std::function for an unknown name, while ClassName still holds the
    // name asked for: with TDFeHttpIndy unregistered, the result is that name and an empty Create.
    // Test Create before calling it, since an empty one throws std::bad_function_call.
    return TDFeSSLClassRef<Base>{className, map.value(className)};
}

} // namespace

QString NomeClasseCrypt(TSSLCryptLib lib)
{
    switch (lib) {
    case cryOpenSSL:
        return QStringLiteral("TDFeOpenSSL");
    case cryCapicom:
        return QStringLiteral("TDFeCapicom");
    case cryWinCrypt:
        return QStringLiteral("TDFeWinCrypt");
    default:
        return QStringLiteral("TDFeSSLCryptClass");
    }
}

QString NomeClasseHttp(TSSLHttpLib lib)
{
    switch (lib) {
    case httpWinINet:
    case httpWinHttp:
        return QStringLiteral("TDFeHttpWinHttp");
    case httpOpenSSL:
        return QStringLiteral("TDFeHttpOpenSSL");
    case httpIndy:
        return QStringLiteral("TDFeHttpIndy");
    default:
        return QStringLiteral("TDFeSSLHttpClass");
    }
}

QString NomeClasseXmlSign(TSSLXmlSignLib lib)
{
    switch (lib) {
    case xsMsXml:
        return QStringLiteral("TDFeSSLXmlSignMsXml");
    case xsMsXmlCapicom:
        return QStringLiteral("TDFeSSLXmlSignMsXmlCapicom");
    case xsLibXml2:
        return QStringLiteral("TDFeSSLXmlSignLibXml2");
    case xsNone:
        return QStringLiteral("TDFeSSLXmlSignClass");
    default:
        // Unlike the two functions above, an unlisted choice does not fall back to the base class,
        // so it cannot be mistaken for xsNone.
        return QString();
    }
}

void RegistrarCrypt(const QString &className, TDFeSSLCreator<TDFeSSLCryptClass> creator)
{
    std::lock_guard<std::recursive_mutex> g(gLock);
    TheRegistry().crypt.insert(className, std::move(creator));
}

void RegistrarHttp(const QString &className, TDFeSSLCreator<TDFeSSLHttpClass> creator)
{
    std::lock_guard<std::recursive_mutex> g(gLock);
    TheRegistry().http.insert(className, std::move(creator));
}

void RegistrarXmlSign(const QString &className, TDFeSSLCreator<TDFeSSLXmlSignClass> creator)
{
    std::lock_guard<std::recursive_mutex> g(gLock);
    TheRegistry().xmlSign.insert(className, std::move(creator));
}

void RemoverRegistro(const QString &className)
{
    if (IsBase(className))
        return;
    std::lock_guard<std::recursive_mutex> g(gLock);
    Registry &r = TheRegistry();
    // The name alone does not tell its kind, so it is removed from all three hashes; an absent key
    // is no error. References handed out earlier keep their own copy of the creator.
    r.crypt.remove(className);
    r.http.remove(className);
    r.xmlSign.remove(className);
}

TDFeSSLCryptClassRef ClasseCrypt(const QString &className)
{
    std::lock_guard<std::recursive_mutex> g(gLock);
    return Find(TheRegistry().crypt, className);
}

TDFeSSLHttpClassRef ClasseHttp(const QString &className)
{
    std::lock_guard<std::recursive_mutex> g(gLock);
    return Find(TheRegistry().http, className);
}

TDFeSSLXmlSignClassRef ClasseXmlSign(const QString &className)
{
    std::lock_guard<std::recursive_mutex> g(gLock);
    return Find(TheRegistry().xmlSign, className);
}

} // namespace DFeSSLClasses
