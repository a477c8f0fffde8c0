// TfrmPrincipal: the updater's window. Created with the updater's folder; its
// start (FormShow) shows the installed version, downloads the product's
// version list and ends the updater (after one message when a step failed,
// when the list names a package it refuses, or when the list's newest
// package is not newer than the installed version) unless a newer one was
// taken over, in which case it shows the new version, the progress log and
// the history, and waits for the choice (the buttons show only then):
// "ATUALIZAR" installs the newest package, "ATUALIZAR DEPOIS" forgets the
// list so that the offer comes back, "IGNORAR VERSÃO" keeps it. No version
// line is ever left empty.
//
//   TfrmPrincipal frm(PastaDoAtualizador());     // ends the updater without 7-Zip
//   frm.sistema = CodigoDoArgumento(argument);
//   frm.show();
//   frm.FormShow();
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TAtualizacao;
struct TListaVersoes;
class TfrmRegistros;

class TfrmPrincipal : public QDialog {
public:
    explicit TfrmPrincipal(const QString &pasta, QWidget *parent = nullptr);
    ~TfrmPrincipal() override;

    QString sistema; // the product code
    bool atualizado = false; // a newer list was taken over in this run
    QString nomeArquivo; // the newest package of the list
    bool erroAtu = false; // the installation failed

    QLabel *pnlTitulo;
    QPlainTextEdit *rcHistorico;
    QLabel *lbVersaoAtual;
    QLabel *lbVersaoNova;
    QLabel *lbDiretorio;
    QLineEdit *edDiretorio;
    QPushButton *btHistorico;
    QPushButton *btAtuNow;
    QPushButton *btAtuLater;
    QPushButton *btIgVersao;
    TfrmRegistros *frmRegistros = nullptr;

    void FormCreate();
    void FormShow();
    void pCarregaListaInicial();
    void pCarregaListaProduto(const QString &codigo);
    void pCarregaVersaoSistema();
    void pCarregaVersaoProduto(const QString &codigo);
    void pAtualizaVersao();
    void pAtualizaProduto(const QString &codigo);

    void btHistoricoClick();
    void btAtuNowClick();
    void btAtuLaterClick();
    void btIgVersaoClick();

    // The updater was ended by the window (at once, or by closing it).
    bool Encerrado() const { return encerrado_; }

protected:
    void closeEvent(QCloseEvent *event) override; // FormClose

private:
    TAtualizacao Atualizacao(const QString &codigo);
    // Whether the list taken over offers its newest package: when it names a
    // refused package, or one not newer than the installed version, one
    // message says why (a refused list is forgotten, so that the next start
    // reads it again) and nothing is offered.
    bool OfereceLista(const TAtualizacao &a, const TListaVersoes &lista, const QString &codigo);
    // "VERSÃO ATUAL:" with the installed version, or "NÃO IDENTIFICADA".
    void MostraVersaoAtual(const QString &codigo);
    // The offer's buttons, shown only while a newer version is offered.
    void MostraOferta(bool mostrar);
    // Adds a line to the progress log and paints it.
    void Log(const QString &linha);
    // Ends the updater at once.
    void Encerra();

    QString pasta_;
    QString arquivador_;
    bool encerrado_ = false;
    bool erroLista_ = false; // the list's step failed and said so
};
