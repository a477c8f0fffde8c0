// The open-file dialog, shown through the box service (message_boxes.h) so
// that tests choose the file from a script (TBoxScript::ExpectOpenFile).
//
//   TOpenDialog dlg;
//   dlg.Title = "Selecione o Certificado";
//   dlg.Filter = "Arquivos FDB (*.fdb)|*.fdb|Todos os Arquivos (*.*)|*.*";
//   if (dlg.Execute()) edCamFDB->setText(dlg.FileName);
#pragma once

#include <QString>

class TOpenDialog {
public:
    QString Title;
    // Pairs of description and patterns, each separated by "|".
    QString Filter;
    QString DefaultExt;
    QString InitialDir;
    QString FileName; // the chosen file after Execute

    // True and FileName set when a file was chosen.
    bool Execute();
};

// The save-file dialog, through the same service (TBoxScript::ExpectSaveFile).
// A chosen name without an extension gets DefaultExt.
//
//   TSaveDialog dlg;
//   dlg.Title = "Salvar Arquivo";  dlg.Filter = "Arquivos Texto|*.txt";  dlg.DefaultExt = "txt";
//   dlg.InitialDir = pasta;  dlg.FileName = "ArquivoSintegraVCL";
//   if (dlg.Execute()) gravar(dlg.FileName);       // ".../escolhido.txt"
class TSaveDialog {
public:
    QString Title;
    QString Filter;
    QString DefaultExt;
    QString InitialDir;
    QString FileName; // the proposed name before Execute, the chosen path after

    bool Execute();
};

// The folder dialog (it may create a folder): true and the chosen folder in
// `pasta`, which also gives the starting folder; a cancelled dialog leaves it.
//   QString p = edtPathLogs->text();
//   if (SelectDirectory("Selecione a pasta", p)) edtPathLogs->setText(p);
bool SelectDirectory(const QString &title, QString &pasta);

// The filter in the form of the Qt dialogs: "Arquivos FDB (*.fdb);;Todos os Arquivos (*.*)".
QString QtFileFilter(const QString &filter);
