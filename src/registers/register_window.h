// TfrmCadastro: the register window that the customer, supplier, carrier and
// product registers share: a code and a name field at the top, a panel of data
// fields, a hidden pick list and six buttons that move the window through four
// states (idle, search, new record, edit). Each register is this window with
// its table, code counter, store message and fields (TDefCadastro; the address
// fields only where it has them); it reads and writes through the main
// window's two shared queries.
//
//   TfrmCadCliente frm(principal, owner);      // idle
//   frm.btConsultarClick();                    // search: the focus on the code
//   // "42" and Enter typed in edCodCli: the row 00042 fills the form, "EDITAR" enabled
//   frm.btEditarClick();  ...  frm.btGravarClick();   // updated, idle again
#pragma once

#include "platform/cep/fis_cep.h"
#include "platform/dataset/client_data_set.h"
#include "registers/register_host.h"

#include <QDialog>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class TDBGrid;

enum class TEstadoCadastro { Ocioso, Consulta, Novo, Edicao };

struct TDefCadastro {
    QString classe;          // the window's class name, its object name
    QString titulo;          // the window's title
    QString tabela;          // ARQCLIC, ARQFOR, ARQCLIT
    QString contador;        // section and key of the code counter in the settings file
    bool recusaImportados;   // "NOVO" refused while registers are imported
    QString erroGravar;      // the message of a failed store
    int maxCompl;            // characters the complement field accepts
    // The product register differs in the following.
    bool enderecos = true;                       // the address, phone and tax-number fields
    QString colCodigo = QStringLiteral("CODIGO"); // the code column
    QString colNome = QStringLiteral("COMERC");   // the name column, the order of searches
    QString rotuloNome = QStringLiteral("NOME");
    int larguraCodigo = 5;                       // codes padded to this width ...
    QChar preenchimento = u'0';                  // ... with this character on the left
    bool codigoFixoNovo = false;                 // a new record takes the proposed code unchanged
    int alturaLista = 160;                       // the pick list's height
    std::vector<std::pair<QString, QString>> colunasLista = {   // field and title ("" the field's name)
        {QStringLiteral("CODIGO"), QString()}, {QStringLiteral("COMERC"), QStringLiteral("NOME")}};
};

class TfrmCadastro : public QDialog {
public:
    ~TfrmCadastro() override;

    QLineEdit *edCodCli;       // "COD.", CODIGO, digits only
    QLineEdit *edNomeCli;      // "NOME", COMERC, the name search
    QWidget *pnlDados;         // the data fields
    // The address fields (null in a register without them).
    QLineEdit *edNomeFan = nullptr, *edLogradouro = nullptr, *edNumero = nullptr, *edCompl = nullptr,
              *edBairro = nullptr, *edCidade = nullptr;
    QComboBox *cbUF = nullptr; // an empty entry and the states; typed text is kept
    // "99999-999"; leaving it with eight digits looks the address up when a
    // service is set; stored empty when nothing was typed.
    QLineEdit *edCep = nullptr;
    QLineEdit *edTelefone = nullptr;  // "(99)999999999"
    QLineEdit *edCNPJ = nullptr, *edInscEst = nullptr, *edInscMuni = nullptr;
    TDBGrid *dbListaCliente;   // the pick list of a name search, hidden
    QPushButton *btNovo, *btEditar, *btGravar, *btConsultar, *btLimpar, *btFechar;

    TFisCEP FisCEP;            // the postal-code lookup
    TClientDataSet cdsLista;   // the rows of the last name search, for the pick list

    bool novoReg = false;      // the form holds a record that does not exist yet
    int seqCli = 0;            // the last code number proposed

    TEstadoCadastro Estado() const { return estado_; }
    const TDefCadastro &Def() const { return def_; }

    void btNovoClick();
    void btEditarClick();
    void btGravarClick();
    void btConsultarClick();
    void btLimparClick();
    void btFecharClick();
    // The code proposal of a new record.
    void edCodCliEnter();
    // The typed digits padded to the register's code.
    QString CodigoDe(const QString &digitos) const;
    // Every key disables "EDITAR"; Enter in the search state searches. True
    // when the focus is to stay where the search left it.
    bool edCodCliKeyDown(QKeyEvent *key);
    void edNomeCliEnter();
    bool edNomeCliKeyDown(QKeyEvent *key);
    void dbListaClienteDblClick();
    void dbListaClienteEsc();
    void dbListaClienteExit();
    void edCepExit();
    void FisCEPBuscaEfetuada();

protected:
    TfrmCadastro(TDefCadastro def, TPrincipalCadastro principal, QWidget *owner);

    // An upper-case text field of the data panel.
    QLineEdit *NovoTexto(int maxLength = 0);
    // Binds a control to its column and places it, labelled, after the other
    // data fields (in the focus order too).
    void AdicionarCampo(const QString &rotulo, const QString &coluna, QWidget *controle);

    void keyPressEvent(QKeyEvent *event) override;

    struct TCampo {
        QString coluna;
        QWidget *controle;
    };
    // The value stored for a field; raises for one that does not convert
    // (the store then writes nothing and shows the register's message).
    virtual QVariant ValorGravado(const TCampo &campo) const;
    // The text a field shows for its stored value.
    virtual QString TextoExibido(const TCampo &campo, const QVariant &valor) const;
    // A failed statement of the store. The form keeps its content and state.
    virtual void ErroGravar(const std::exception &erro);
    TPrincipalCadastro &Principal() { return principal_; }
    QGridLayout *Grade() { return grade_; }

private:
    void MontarJanela();
    void MontarEnderecos();
    void MontarBotoes();
    void LigarEventos();
    void pAplicaEstado(TEstadoCadastro estado);
    // The columns read by the searches, CODIGO first.
    QString Colunas() const;
    // Reads the rows of the table that the condition selects into qryConsultaFB.
    void pBusca(const QString &condicao, const QString &parametro, const QString &valor);
    void pPreencheCampos(const std::function<QVariant(const QString &coluna)> &valor);
    void pMostraLista();
    void pGravaContador();

    TDefCadastro def_;
    TPrincipalCadastro principal_;
    TEstadoCadastro estado_ = TEstadoCadastro::Ocioso;
    std::vector<TCampo> campos_;
    QGridLayout *grade_ = nullptr;
    QWidget *ultimoCampo_ = nullptr;
    QString cepAvisado_;   // the CEP whose failed lookup was shown (once a value)
};
