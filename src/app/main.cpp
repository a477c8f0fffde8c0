// vnFiscor: the point-of-sale and fiscal-document program.
#include "app/shell/program.h"
#include "app/shell/qt_translations.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    CarregarTraducoesQt(app);
    return ExecutarPrograma(app);
}
