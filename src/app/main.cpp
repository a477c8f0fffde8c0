// vnFiscor: the point-of-sale and fiscal-document program.
#include "app/shell/end_signals.h"
#include "app/shell/program.h"
#include "app/shell/qt_translations.h"

#include <QApplication>

int main(int argc, char **argv)
{
    TFimPorSinal::Bloquear();   // before any thread: SIGTERM and SIGINT end the program through its window
    QApplication app(argc, argv);
    CarregarTraducoesQt(app);
    return ExecutarPrograma(app);
}
