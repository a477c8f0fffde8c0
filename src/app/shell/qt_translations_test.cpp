/*
 * Checks on a real application object that Qt's button texts come out in Portuguese once the
 * catalogue is loaded, and skips when the file is absent.
 */
#include "app/shell/qt_translations.h"

#include "platform/ui/offscreen_app_test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>

#include <gtest/gtest.h>

TEST(CarregarTraducoesQt, QtsButtonsSpeakPortuguese)
{
    OffscreenApp();
    const QString arquivo = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm");
    if (!QFile::exists(arquivo))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    ASSERT_TRUE(CarregarTraducoesQt(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    // The ampersand marks the keyboard shortcut and may sit elsewhere in a translation, so it is
    // dropped before comparing.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").remove(u'&'), QStringLiteral("Sim"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&No").remove(u'&'), QStringLiteral("Não"));
    EXPECT_FALSE(CarregarTraducoesQt(*QCoreApplication::instance(), QStringLiteral("xx_YY")));
}
