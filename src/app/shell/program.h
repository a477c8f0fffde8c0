// The program's entry, in the library so that tests run it as main does:
// the application title, the engine's hooks (the certificate selection
// window and the web-service message box through the window layer), the
// data module, the main window and its start-up, the message loop.
//
//   QApplication app(argc, argv);
//   return ExecutarPrograma(app);     // 0 when start-up ends the program
#pragma once

class QApplication;
class QWidget;
class TdmConexao;
class Tfrm_Principal;

// Installs the engine's hooks: certificate selection and web-service messages.
void InstalarGanchos(QWidget *owner);
// What the program sets up around its main window before the start-up
// (FormCreate): the issuing service's maker, the windows of the other
// libraries in the registry, the parameters window's tools, the hooks.
void PrepararPrograma(TdmConexao &dm, Tfrm_Principal &frm);
// Entry steps 1 to 4, with the Brazilian regional settings for Qt's own
// widgets; SIGTERM and SIGINT close the program as its main window's close does.
int ExecutarPrograma(QApplication &app);
