// vnFiscorSetup: makes a demo installation in the program folder
// (VNFISCOR_HOME) and prints the ADMIN password it made.
#include "app/setup/demo_setup.h"
#include "app/home/program_folder.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

// Passes the program folder, the templates beside the executable and a schema folder fixed at
// build time to CriarInstalacaoDemo, then prints the login and the settings to change for real
// use. Exits 0 on success, or 1 with the exception's message on stderr.
int main(int argc, char **argv)
{
    // Must exist before applicationDirPath() below, which needs the application object to find the
    // executable's folder.
    QCoreApplication app(argc, argv);
    const QString pasta = ProgramFolder();
    try {
        // The build puts the shipped templates beside this tool.
        const QString modelos = QCoreApplication::applicationDirPath() + QStringLiteral("/ARQ. NFCE/IMPRESSAO");
        // 600000 repeats the declared default, spelled out only because the two folders follow it.
        const QString senha = CriarInstalacaoDemo(pasta, 600000, modelos, QStringLiteral(VNF_SCHEMAS_DIR));
        std::printf("Instalação de demonstração criada em %s\n", qPrintable(pasta));
        std::printf("Usuário: ADMIN\nSenha: %s\n\n", qPrintable(senha));
        // The five %s take, in order, folder and certificate, folder, folder and services file.
        std::printf(
            "Emissão em homologação ([WebService] Ambiente=1) com um CERTIFICADO DE TESTE (%s/%s),\n"
            "que as autoridades reais recusam. As configurações estão em %s/vnFiscor.ini:\n"
            "  [Certificado] Caminho e Senha: o certificado A1 (PKCS#12) da empresa e sua senha;\n"
            "  [Geral] IdToken e Token: o id e o CSC que a SEFAZ deu à empresa;\n"
            "  [WebService] UF e Ambiente (0 produção, 1 homologação).\n"
            "Os endereços dos serviços estão em %s/%s (seção [NFCe_SP_H] para a NFC-e em homologação);\n"
            "como apontá-los para uma autoridade de teste: src/app/setup/README.md.\n",
            qPrintable(pasta), qPrintable(kCertificadoTeste), qPrintable(pasta), qPrintable(pasta),
            qPrintable(kArquivoServicos));
        return 0;
    } catch (const std::exception &e) {
        // demo_setup_test.cpp compares the last output line with this prefix and message.
        std::fprintf(stderr, "vnFiscorSetup: %s\n", e.what());
        return 1;
    }
}
