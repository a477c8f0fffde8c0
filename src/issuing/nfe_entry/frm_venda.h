// TfrmVenda: the NF-e entry window. Its toolbar opens a new note or, by its
// number, alters, shows or deletes a stored one (ARQ_SAI with its items in
// ARQ_SAI1); the header takes the customer, the dates, the payment, the
// card brand, the model, the presence indicator, the CFOP and the carrier.
//
//   TfrmVenda frm(dm.conexFDB, frmConfFIS.emitUF, owner);
//   ShowModalWindow(frm);   // "ALTERAR", 000012 and Tab: the note on view
#pragma once

#include "platform/dataset/client_data_set.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class TDBGrid;
class TZConnection;

class TfrmVenda : public QDialog {
public:
    TfrmVenda(TZConnection &conexao, const QString &ufEmpresa, QWidget *owner = nullptr);

    // Toolbar.
    QWidget *pnlOpcao;
    QPushButton *spIncluir, *spAlterar, *spConsultar, *spExcluir, *spFechar, *spLimpaLanc;
    // Data panel: header, items, totals.
    QWidget *pnlDados, *pnlCabecalho, *pnlTotais;
    QLineEdit *edNota, *edCod, *edCnpj, *edNome, *edUF, *edInscEstadual, *edEmissao;
    QComboBox *cbFormaPgto;
    QLineEdit *edSaida, *edDBA, *edMOD, *edIND, *edCFOP_COD, *edCFOP_DESC, *edHora;
    QLineEdit *edCodTransp, *edDescTransp, *edPlacaUFTransp;
    TDBGrid *dbListaItens;
    QLineEdit *edBIcms, *edVIcms, *edBIPI, *edVIPI, *edBST, *edVST, *edTotProd, *edPesoBruto, *edPesoLiq;
    QLineEdit *edVlrIsento, *edOutDesp, *edVlrFrete, *edVlrSeguro, *edDesconto, *edOutras, *edTotNota;
    QComboBox *cbAdicional, *cbFrete, *cbCorpo;
    QLineEdit *edEspecie, *edQtde, *edMarca, *edNumero;
    QWidget *pnlDadosAdic, *pnlCorpo;
    QLineEdit *edAdic[14];
    QLineEdit *edCorpo[6];
    // Pick lists shown in a field's place.
    QListWidget *cbListaDBA, *cbListaInd, *cbListaCFOP;

    TClientDataSet cdsItens{QStringLiteral("cdsItens")};

    // State.
    QString opNota;   // "ALT", "CON", "EXC" or empty
    bool carregNF = false;
    int seq = 0;
    QString antCod, antCnpj, antNome, atual, busca;
    QString ufEmpresa;

    // Loads the note of the number field; its PROTO, or "VAZIO" when no
    // header row has that number.
    QString fCarregaNota(const QString &numero);
    void pLimpaCamposCabec();
    void pFocusAtual();

    void spIncluirClick();
    void spAlterarClick();
    void spConsultarClick();
    void spExcluirClick();
    void spFecharClick();
    void spLimpaLancClick();
    void edNotaExit();

    void pExitCodCli();
    void edSaidaExit();
    void edDBAExit();
    void cbListaDBAExit();
    void edINDExit();
    void cbListaIndExit();
    void edCFOP_CODExit();
    void cbListaCFOPExit();
    void edCodTranspExit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MontarJanela();
    QWidget *MontarCabecalho();
    QWidget *MontarTotais();
    void LigarEventos();

    void AbreModo(const QString &modo);
    void Desativa();
    void LimpaCliente();
    void MostraLista(QListWidget *lista, QLineEdit *lugar);
    void ExcluiNota(const QString &numero);
    // The header's value fields, "0.00" with the workstation's separator.
    void MostraValor(QLineEdit *ed, double valor);

    TZConnection &fConexao;
};
