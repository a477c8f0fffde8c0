// TfrmEditorModelo: the receipt template editor the settings window opens
// on a template file: the template's text, its rendered first page over the
// receipt's data sets, and "SALVAR", which writes the text back to the file.
// A template is data: the editor renders it, it runs nothing from it.
//
//   TfrmEditorModelo frm(conf.edModImpressao.Text, danfe.FisNFeFRClass(), owner);
//   ShowModalWindow(frm);
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TFisNFeFRClass;

class TfrmEditorModelo : public QDialog {
public:
    // Raises EReport ("... não encontrado") when the file cannot be read.
    TfrmEditorModelo(QString arquivo, TFisNFeFRClass &recibo, QWidget *owner = nullptr);

    QPlainTextEdit *mmModelo;   // the template's text
    QLabel *imgPrevia;          // its first page, or the error that stops it
    QPushButton *btVisualizar, *btSalvar, *btFechar;

    void btVisualizarClick();
    void btSalvarClick();

private:
    QString fArquivo;
    TFisNFeFRClass &fRecibo;
};
