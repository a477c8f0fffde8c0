// TfrmCadProduto: the product register (table ITENS, counter SEQ_PROD): the
// register window with 13-character codes right-aligned with blanks, the tax
// codes the document builders copy, the amounts typed with the decimal comma,
// and the pick lists of the NCM (the legacy ncm.dbf), the CEST codes and the
// suppliers; the IBS/CBS cClassTrib chosen from the official table (codes
// valid today in an NF-e or an NFC-e), which gives its CST.
//
//   TfrmCadProduto frm(principal, owner);
//   frm.btNovoClick();                 // SEQ_PROD 100, product 101 stored: "          102", read-only
//   // price "12,5" typed and left: "12,50"; ICMS "7": "07,00"
//   frm.btGravarClick();               // stored, SEQ_PROD 102
#pragma once

#include "registers/pick_list.h"
#include "registers/register_window.h"

#include <memory>

class TfrmCadProduto : public TfrmCadastro {
public:
    TfrmCadProduto(TPrincipalCadastro principal, QWidget *owner = nullptr);
    ~TfrmCadProduto() override;

    QLineEdit *edCodProd;      // "COD.", CODIG (the base's code field)
    QLineEdit *edDescProd;     // "DESCRIÇÃO", DESCR (the base's name field)
    QLineEdit *edCodBarra, *edUnProd, *edPrVenda, *edClFiscal, *edCFOP, *edCST, *edCSOSN, *edICMS;
    QLineEdit *edCstPis, *edCstCofins, *edCEST, *edCoefi, *edFornecedor;
    QLineEdit *edCstIbsCbs, *edClassTrib; // CST_IBSCBS, CCLASSTRIB; empty: the settings' default
    QLineEdit *edRedBC, *edRedBCST;   // reductions of the ICMS and ST bases, in percent (empty: none)
    std::unique_ptr<TListaEscolha> dbListaNCM, dbListaCEst, dbListaFornecedor, dbListaClassTrib;

    int &seqProd = seqCli;     // the last code number proposed

    void edPrVendaExit();
    void edCoefiExit();
    void edICMSExit();
    void edClFiscalExit();
    void edCESTExit();
    void edFornecedorExit();
    void edClassTribExit();

protected:
    QVariant ValorGravado(const TCampo &campo) const override;
    QString TextoExibido(const TCampo &campo, const QVariant &valor) const override;
    void ErroGravar(const std::exception &erro) override;
};
