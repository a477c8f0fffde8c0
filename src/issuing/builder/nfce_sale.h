// The stored sale that an NFC-e is built from, as plain values: the
// NFCE_CAPA row, its NFCE_ITENS and NFCE_PGTO rows in the database's order
// and the register rows (ITENS) of its products; read in one call, and each
// item's tax figures written back into its NFCE_ITENS row.
//
//   const TVendaNFCe venda = LerVendaNFCe(dmConexao->conexFDB, codigo);
//   venda.itens[0].COD_PROD;                     // "1001"
//   venda.itens[0].VLR_TOTAL;                    // Currency 10.0500, as stored
//   TGravacaoFiguras(dmConexao->conexFDB, codigo).Grava(figuras);
#pragma once

#include "fiscal/core/currency.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TZConnection;
class TZQuery;

// One NFCE_ITENS row.
struct TItemVendaNFCe {
    int SEQ = 0;
    QString COD_PROD, NOME_PROD, UN_PROD;
    Currency QUANT_VEND, PR_VENDA, VLR_TOTAL, ALIQICMS;
};

// One NFCE_PGTO row.
struct TPagamentoVendaNFCe {
    int COD_FORMA = 0;
    Currency VLR_FORMA;
};

// The register's row of a product, as the builder reads it.
struct TProdutoCadastro {
    QString CLFISCAL, CFOP, UNITA, CEST, CST, CSTS, CSTPIS, CSTCOFINS;
    Currency ICMG;
    QString CST_IBSCBS{}, CCLASSTRIB{}; // empty: the default classification
    Currency PREDBC{};                  // the reduction of the ICMS base, in percent
};

struct TVendaNFCe {
    // The NFCE_CAPA columns the builder reads (texts as stored).
    QString DEST_CPF_CNPJ, DEST_NOME, DEST_FONE, DEST_CEP, DEST_ENDERECO, DEST_NUM, DEST_COMPL, DEST_BAIRRO,
        DEST_CIDADE, DEST_UF;
    int DEST_CODCID = 0;
    int DEST_COD = 0;                 // the customer's code; 0 without one
    Currency SUBTOTAL, DESC_VLR, VLR_TROCO;

    std::vector<TItemVendaNFCe> itens;
    std::vector<TPagamentoVendaNFCe> pagamentos;
    // By CODIG (the code right-aligned to 13 with blanks); the first row of a code counts.
    QHash<QString, TProdutoCadastro> produtos;
};

// The tax figures of one item, written back into its NFCE_ITENS row.
struct TFigurasItemNFCe {
    int SEQ = 0;
    QString CFOP, CEST, NCM, CST, CSTPis, CSTCofins;
    Currency IcmsBC, AliqIcms, VlrIcms, BcPis, AliqPis, VlrPis, BcCofins, AliqCofins, VlrCofins, VLR_Desc;
};

// The sale whose NFCE_CAPA.CODIGO is codigo. Raises the database's error.
TVendaNFCe LerVendaNFCe(TZConnection &con, int codigo);

// The ITENS rows of the codes given (CODIG, right-aligned to 13), by CODIG.
// Raises the database's error.
QHash<QString, TProdutoCadastro> LerProdutosCadastro(TZConnection &con, const QStringList &codigos);

// The write-back of the items of one sale: one statement, prepared at the
// first item. Grava updates the NFCE_ITENS row (codigo, f.SEQ) with the
// figures; raises the database's error.
class TGravacaoFiguras {
public:
    TGravacaoFiguras(TZConnection &con, int codigo);
    ~TGravacaoFiguras();
    TGravacaoFiguras(const TGravacaoFiguras &) = delete;
    TGravacaoFiguras &operator=(const TGravacaoFiguras &) = delete;

    void Grava(const TFigurasItemNFCe &f);

private:
    std::unique_ptr<TZQuery> FQuery;
    int FCodigo;
};
