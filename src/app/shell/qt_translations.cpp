/*
 * Loads Qt's own qtbase catalogue for a locale, such as qtbase_pt_BR.qm, and installs it on the
 * application, which owns the translator.
 */
#include "app/shell/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

bool CarregarTraducoesQt(QCoreApplication &app, const QString &localidade)
{
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *traducao = new QTranslator(&app);
    if (!traducao->load(QLocale(localidade), QStringLiteral("qtbase"), QStringLiteral("_"), pasta)) {
        // Otherwise the unused translator would stay with app until the application ends.
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}

bool CarregarTraducoesQt(QCoreApplication &app) { return CarregarTraducoesQt(app, QStringLiteral("pt_BR")); }
