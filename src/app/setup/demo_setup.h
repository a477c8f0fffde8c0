// The demo installation: in an empty program folder, the settings file
// vnFiscor.ini, the embedded database BD/NFCE.FDB at the last schema step with
// the parameter row (NF-e issuing on), the initial user ADMIN (a random
// password), a demo company, products, a customer and the common CFOP codes,
// the legacy DBF folder with the same rows, the NF-e sequence and the SPED
// files' accountant, the receipt templates of a given folder copied into
// "ARQ. NFCE/IMPRESSAO", the services table FisNFeServicos.ini and the
// updater's vnRenova.ini (UTF-8; its keys empty, each said what it is for,
// but VersaoInstalada: the version of the program installed, its build).
//
//   QString senha = CriarInstalacaoDemo("/home/ana/.local/share/vnFiscor");
//   // prints nothing; the caller shows the ADMIN password
#pragma once

#include <QString>

// It issues in homologation ([WebService] Ambiente=1, layout 4.00, the OpenSSL,
// libcurl and libxml2 back-ends, a demo CSC) with a test certificate made
// here (kCertificadoTeste in the folder, its password stored protected).
// ADMIN is the support login, so the whole menu shows.
//
// Makes it and returns the ADMIN password; raises std::runtime_error (or the
// database's error) with what failed. iteracoes: of the password form;
// modelos: the folder of the shipped templates (none copied when empty;
// when one of them is missing there, nothing is made and the error names
// them and the folder);
// esquemas: the folder holding the official schema packages, copied into the
// installation's "Schemas" folder (SchemaPackages); none when empty.
QString CriarInstalacaoDemo(const QString &pasta, int iteracoes = 600000, const QString &modelos = QString(),
                            const QString &esquemas = QString());

// The test certificate's file name in the program folder.
extern const QString kCertificadoTeste;
// The services table's file in the program folder, where the program reads it.
extern const QString kArquivoServicos;
