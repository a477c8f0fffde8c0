// TfrmEmpresa: the company window. It keeps the issuer in the one-row table
// EMPRESA; with an empty table it offers to prefill from the legacy
// company record (memo1) or the remote company register (EMPRESAS over
// MySQL). Closing it sets the main window's caption (DefinirTituloPrincipal) and
// hands the issuer to the issuing service (frmConfFIS).
//
//   TfrmEmpresa frm(mainWindow);      // loads the row when there is one
//   frm.btGravarClick();              // the silent use at start-up:
//   frm.btCarregarClick();            //   store, load, close
//   frm.btCloseClick();
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TZConnection;
class TZQuery;

class TfrmEmpresa : public QDialog {
public:
    explicit TfrmEmpresa(QWidget *owner = nullptr);
    ~TfrmEmpresa() override;

    QLabel *pnlTitulo;
    QWidget *pnlOpcImp;        // "SELECIONE UMA OPÇÃO:", shown while EMPRESA is empty
    QPushButton *btWeb;        // "BUSCAR DADOS WEB"
    QPushButton *btMemo1;      // "BUSCAR DADOS MEMO1"
    QWidget *pnlDadosCliente;  // the data controls

    QLineEdit *edNomeCli;
    QLineEdit *edCNPJ;         // kMascaraCNPJ, "AA.AAA.AAA/AAAA-00"
    QComboBox *cbUF;
    QLineEdit *edInscEst;
    QLineEdit *edNomeFan;
    QLineEdit *edTelefone;     // "(99)999999999"
    QLineEdit *edCep;          // "99999-999"
    QLineEdit *edLogradouro;
    QLineEdit *edNumero;
    QLineEdit *edCompl;
    QLineEdit *edBairro;
    QLineEdit *edCidade;
    QLineEdit *edInscMuni;
    QComboBox *cbRamo;
    QLineEdit *edEmail;
    QLineEdit *edCRT;
    QLineEdit *edProdOrig;

    QPushButton *btClose;      // "FECHAR"
    QPushButton *btGravar;     // "GRAVAR"
    QPushButton *btCarregar;   // "CARREGAR DADOS"

    // The remote company register, opened by the lookup.
    std::unique_ptr<TZConnection> conexMySql;
    std::unique_ptr<TZQuery> qryEmpresaWeb;

    void FormCreate();
    void btCarregarClick();
    void btGravarClick();
    void btCloseClick();
    void btMemo1Click();
    void btWebClick();
    void edCNPJExit();
    void FormClose();

    // "FISCOR [" + name + "] VERSÃO.: " + the executable's date and time.
    QString TituloPrincipal() const;
    // Gives the main window its caption; installed by the main window while
    // it exists.
    static std::function<void(const QString &titulo)> DefinirTituloPrincipal;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void MontarJanela();
    bool ExisteEmpresa();
    void ConfigurarMySql();

    std::unique_ptr<TZQuery> qryEmpresa_;
};
