// vnFiscorSetup: makes a demo installation in the program folder
// (VNFISCOR_HOME) and prints the ADMIN password it made.
#include "app/setup/demo_setup.h"
#include "app/shell/program_folder.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString pasta = ProgramFolder();
    try {
        // The build puts the shipped templates beside this tool.
        const QString modelos = QCoreApplication::applicationDirPath() + QStringLiteral("/ARQ. NFCE/IMPRESSAO");
        const QString senha = CriarInstalacaoDemo(pasta, 600000, modelos);
        std::printf("Instalação de demonstração criada em %s\n", qPrintable(pasta));
        std::printf("Usuário: ADMIN\nSenha: %s\n", qPrintable(senha));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vnFiscorSetup: %s\n", e.what());
        return 1;
    }
}
