// TfrmVenda: the NF-e entry window. Its toolbar opens a new note or, by its
// number, alters, shows or deletes a stored one (ARQ_SAI with its items in
// ARQ_SAI1); the header takes the customer, the dates, the payment, the
// card brand, the model, the presence indicator, the CFOP and the carrier.
//
//   TfrmVenda frm(dm.conexFDB, frmConfFIS.emitUF, owner);
//   ShowModalWindow(frm);   // "ALTERAR", 000012 and Tab: the note on view
#pragma once

#include "fiscal/core/currency.h"
#include "issuing/issuing_service.h"
#include "platform/dataset/client_data_set.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QTimer;
class TInputBlock;
class TfrmConfFIS;
struct TColunaNFe;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;
class TDBGrid;
class TServicoNFe;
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
    // The note's IBS and CBS totals, shown for an issuer whose notes carry them.
    QWidget *pnlIbsCbs;
    QLineEdit *edBIbsCbs, *edVIbsUF, *edVIbsMun, *edVIbs, *edVCbs;
    QPushButton *spDesconto;   // "%" beside the discount; no action
    QComboBox *cbAdicional, *cbFrete, *cbCorpo;
    QLineEdit *edEspecie, *edQtde, *edMarca, *edNumero;
    QWidget *pnlDadosAdic, *pnlCorpo;
    QLineEdit *edAdic[14];
    QLineEdit *edCorpo[6];
    // Pick lists shown in a field's place.
    QListWidget *cbListaDBA, *cbListaInd, *cbListaCFOP;
    // Customer and carrier matches: the grid under the customer code, the
    // customer search panel with its filters and grid, the carrier grid.
    TDBGrid *dbListaCliente, *dbListaClientes, *dbListaTransp;
    QWidget *pnlListaClientes;
    QLineEdit *edLocCod, *edLocCNPJ, *edlocNome;

    TClientDataSet cdsItens{QStringLiteral("cdsItens")};
    // The rows of the last customer search (both customer grids show it)
    // and of the last carrier search.
    TClientDataSet cdsClientes{QStringLiteral("cdsClientes")};
    TClientDataSet cdsTransp{QStringLiteral("cdsTransp")};

    // State.
    QString opNota;   // "ALT", "CON", "EXC" or empty
    bool carregNF = false;
    int seq = 0;
    QString antCod, antCnpj, antNome, atual, busca;
    // CODIGO of the carrier whose name and plate are shown (empty: "O
    // PROPRIO"): what the note stores, whatever is left typed in the code.
    QString codTranspMostrada;
    // Weights typed by the user: kept by the recomputation until cleared.
    bool pesoBrutoDigitado = false, pesoLiqDigitado = false;
    QString ufEmpresa;
    bool dadosAdicMov = false;   // the additional-data or body panel was just left
    // The issuing service the NF-e list hands its notes to.
    TServicoNFe *servicoNFe = nullptr;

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
    // Enter searches the code; F2 opens the customer search panel.
    bool edCodKeyDown(QKeyEvent *key);
    // Copies the current row of cdsClientes into the header; false, with
    // "CLIENTE BLOQUEADO", for a blocked customer.
    bool fCarregaCli();
    void edCnpjExit();
    void edNomeExit();
    void dbListaClienteDblClick();
    bool dbListaClienteKeyPress(QKeyEvent *key);
    void pnlListaClientesEnter();
    void pnlListaClientesExit();
    void edLocCodExit();
    void edLocCNPJExit();
    void edlocNomeExit();
    void dbListaClientesDblClick();
    bool dbListaClientesKeyPress(QKeyEvent *key);
    void cbFormaPgtoEnter();
    void cbFormaPgtoExit();
    void edSaidaExit();
    void edDBAExit();
    void cbListaDBAExit();
    void edINDExit();
    void cbListaIndExit();
    void edCFOP_CODExit();
    void cbListaCFOPExit();
    void edCodTranspExit();
    // A plate of neither form is refused, naming the field.
    void edPlacaUFTranspExit();
    void dbListaTranspDblClick();
    bool dbListaTranspKeyPress(QKeyEvent *key);
    void dbListaTranspExit();
    // Totals panel.
    void pnlTotaisEnter();
    void pnlTotaisExit();
    void cbAdicionalEnter();
    void cbAdicionalExit();
    void cbCorpoEnter();
    void cbCorpoExit();
    void pnlDadosAdicExit();
    void edAdic14Exit();
    void pnlCorpoExit();
    // F2 anywhere: the customer register, then the key goes on to the control.
    bool FormKeyDown(QKeyEvent *key);

    // --- Items, saving and sending (frm_venda_items*.cpp, frm_venda_save*.cpp).
    // The settings file (section NF) and the issuer's emitCRT and
    // emitProdOrigem, and the PIS/COFINS parameters the document is built
    // with (the IBS/CBS base takes them off); set before the window is
    // shown. Notes are sent through `servicoNFe`.
    void ConfiguraEmissao(const QString &arquivoIni, const QString &emitCRT, const QString &emitProdOrigem,
                          const TDadosServico::TParametrosPrincipal &principal = {});
    ~TfrmVenda() override;

    QWidget *pnlProdutos;
    QLineEdit *edCodProd, *edDescProd, *edUnProd, *edCstProd, *edQtdeProd, *edVUnitProd, *edIcmProd, *edIpiProd,
        *edAliqST, *edStProd;
    QWidget *pnlEstoque;
    QLineEdit *edEstAtual;
    QWidget *pnlCfopProd;
    QLineEdit *edCfopProd, *edCfopDescProd, *edCstSimpNac;
    QLineEdit *edRedBCProd, *edRedBCSTProd;   // the product's reductions of the ICMS and ST bases (shown only)
    QComboBox *cbSubstTrib, *cbIpiProd, *cbIPI, *cbOrigem;
    QLabel *lbCstSimpNac;
    QPushButton *btConfCFOP, *btSairCFOP;
    QListWidget *cbListaCFOPProd;   // the CFOP list when it opens for an item
    QWidget *pnlModDet;
    QComboBox *cbModIcms, *cbModST;
    QPushButton *btConfirmaMod, *btCancMod;
    QWidget *pnlAvisoCstSimplesNac;
    TDBGrid *dbListaProduto;
    QWidget *pnlListaProduto;
    QLineEdit *edLocCodProd, *edLocDescProd;
    TDBGrid *dbgListaProduto;
    TClientDataSet cdsListaProduto{QStringLiteral("qryProduto")};   // the product query's rows
    QWidget *pnlSequencia;
    QLineEdit *edSeqNFe;
    QCheckBox *chValidEst;
    QPushButton *spAtuSeqNFe;
    QWidget *pnlAvisoGravacao;
    QTimer *tSalvaNF;

    bool alterarProd = false;
    QString modIcms, modIcmsST, calcIPI;
    Currency mvaProd;
    Currency redBCProd, redBCSTProd;   // the item's reductions of the ICMS and ST bases, in percent
    int timerLiberar = 0;
    bool perguntouOutroUsuario = false;   // the twentieth tick's question was answered Yes
    // Why the note's IBS/CBS cannot be computed (the save refuses it); empty: computed.
    QString falhaIbsCbs;

    void pExitProd();
    void pSelecionaProduto(const QString &codigo);   // one match: the list searched, the row filled
    void edStProdExit();
    void EXCLUIR1Click();
    void pLimpaProdutos();
    void pRecalculaNota();
    void edCodProdKeyDown(int key);
    void dbListaProdutoDblClick();
    void pnlListaProdutoEnter();
    void edLocCodProdExit();
    void edLocDescProdExit();
    void pnlEstoqueEnter();
    void edEstAtualExit();
    void pnlCfopProdEnter();
    void edCfopProdExit();
    void cbListaCFOPProdExit();
    void cbSubstTribChange();
    void btConfCFOPClick();
    void btSairCFOPClick();
    void pnlModDetEnter();
    void btConfirmaModClick();
    void btCancModClick();
    void edQtdeProdExit();
    void edVUnitProdExit();
    void edIcmProdExit();
    void edIpiProdExit();
    void edAliqSTExit();
    void pValorTotaisExit(QLineEdit *ed);
    // False, with the refusal shown and the focus on the discount, when the
    // discount exceeds the products total.
    bool fDescontoAceito();

    void edNumeroExit();
    void tSalvaNFTimer();
    // False when nothing was written (no sequence, the header refused).
    bool pSalvaNF();
    void pEnviaNFe();
    void P1Click();
    void pnlSequenciaEnter();
    void spAtuSeqNFeClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void MontarJanela();
    QWidget *MontarCabecalho();
    QWidget *MontarTotais();
    void LigarEventos();
    void MontarBuscaClientes();
    void LigarEventosCliente();
    void LigarEventosTotais();
    // A weight or value field left: empty becomes 0, the text "0.00".
    void FormataValor(QLineEdit *ed);

    void AbreModo(const QString &modo);
    void Desativa();
    void LimpaCliente();
    // Reads the customers the condition selects (ARQCLIC's columns bound to
    // :T) into cdsClientes; their number.
    int BuscaClientes(const QString &condicao, const QString &valor);
    // The CNPJ or name search on leaving its field.
    void BuscaClientePorTexto(const QString &coluna, const QString &texto, const QString &anterior);
    // After a pick in a customer grid: the emission date, or the code again.
    void ClienteEscolhido();
    void VoltaAoCampoDaBusca();
    void CopiaTransportadora();
    // A stored or registered plate into the plate field, in the register's form when it reads as a plate.
    void MostraPlaca(const QString &texto);
    // The plate field's text as stored: empty when blank, else "ABC-1234/SP".
    QString PlacaDigitada() const;
    void MostraLista(QListWidget *lista, QLineEdit *lugar);
    void ExcluiNota(const QString &numero);
    // "CONSULTAR" without a number: the note picked in the NF-e list.
    void ConsultaPelaLista();
    // The header's value fields, "0.00" with the workstation's separator.
    void MostraValor(QLineEdit *ed, Currency valor);

    TZConnection &fConexao;

    // --- Items, saving and sending.
    QWidget *MontarItens();
    void MontarPaineisItens();
    void MontarPaineisGravacao();
    void LigarEventosItens();
    void LigarEventosGravacao();
    void pAbrePainelCFOP();
    void pMostraModalidades();
    // qryProduto's rows: all (no filter), by "CODIG", by "DESCR", or "BUSCA" (code or description).
    void pCarregaListaProdutos(const QString &filtro, const QString &valor);
    void pFimGravacao();   // the wait notice hidden, input given back
    // With the lock taken: save, send a numbered note, release the lock.
    void pSalvaEEnvia();
    std::vector<TColunaNFe> ColunasCabecalho() const;
    QString fArquivoIni;
    QString fEmitCRT, fEmitProdOrigem;
    TDadosServico::TParametrosPrincipal fPrincipal;
    // The items' IBS/CBS and the totals' fields computed again (after the
    // items' other figures); nothing for a regime without the group.
    void pRecalculaIbsCbs();
    // The IBS/CBS totals and the items' columns shown when the issuer's notes carry the group.
    void MostraCamposIbsCbs();
    bool fRegimeComIbsCbs() const;
    std::unique_ptr<TInputBlock> fBloqueio;
};
