// Test support of the NF-e road: a stored note (ARQ_SAI with its ARQ_SAI1
// rows, the operation's COD_FIS row, the customer, the carrier and the
// products) written in one call, as the NF-e entry window stores it.
//
//   NotaTeste n;  n.frete = 10;  n.itens = {{"1", 30}, {"2", 70}};
//   NovaNotaNFe(dm.conexFDB, n);         // note "000123"
#pragma once

#include "issuing/issuing_test_support.h"

#include <cmath>
#include <vector>

namespace IssuingTest {

// One product line of the test note. The defaults describe an item of 10 with 18% ICMS, no tax
// substitution and no IPI; tests override just the fields they examine.
struct ItemNota {
    QString codigo;
    double total = 10;
    QString cst = QStringLiteral("000");
    double aliq = 18;
    double basest = 0, mva = 0, aliqst = 0, icmsst = 0;
    double aliqip = 0;   // IPI rate: base the total, value to the cent, CST cstipi
    QString cstipi = QStringLiteral("50");
};

// The whole note, ready to store as it stands: two items, 30 and 70, and no extra charges, so its
// total is 100.
struct NotaTeste {
    int numero = 123;
    std::vector<ItemNota> itens = {{QStringLiteral("1"), 30}, {QStringLiteral("2"), 70}};
    double frete = 0, outras = 0, despesa = 0, seguro = 0, desconto = 0;
    QString tipag = QStringLiteral("1");
    QString cgc1 = QStringLiteral("12345678909");   // a CPF; empty: no recipient
    QString iesta;                                  // the customer's IE
    QString email = QStringLiteral("cliente@example.com");
    QString modFrete = QStringLiteral("9");
    QString cgc3;      // the note's CGC3: carrier 00001's code or CNPJ (11222333000181); empty: none
    QString placa = QStringLiteral("ABC1234  SP");   // the carrier's (ARQCLIT.PLACA)
    QString placaNota;                               // the note's (ARQ_SAI.PLACA)
    int cliente = 1;                                // ARQCLIC.CODIGO; 0: none registered
};

// Stores the note in dependency order: header, then a product and a row per item, then the
// operation, the customer and the carrier. The header and item inserts are plain, so a second call
// with the same numero does not replace the first note, while the customer and carrier rows are
// overwritten.
inline void NovaNotaNFe(TZConnection &con, const NotaTeste &n)
{
    // The header repeats sums of the items, so they are gathered before it is written.
    double tprodu = 0, subbas = 0, subicm = 0, ipi = 0;
    for (const ItemNota &i : n.itens) {
        tprodu += i.total;
        subbas += i.basest;
        subicm += i.icmsst;
        // The rate is a percentage, so total times rate is already in cents: 33.33 at 5% gives
        // 166.65, rounded to 167, which is 1.67. Each item is rounded before adding, so the sum
        // matches the IPI values stored in the item rows.
        ipi += std::round(i.total * i.aliqip) / 100;
    }
    // Keys are text padded with zeros: note 123 becomes "000123" and customer 1 becomes "00001".
    // The item rows use the same nr, which ties them to the header.
    const QString nr = QStringLiteral("%1").arg(n.numero, 6, 10, QLatin1Char('0'));
    const QString codCli = QStringLiteral("%1").arg(n.cliente, 5, 10, QLatin1Char('0'));
    TZQuery sai(&con);
    sai.SQL.Add(QStringLiteral(
        "insert into ARQ_SAI (NR_NF, MODELO, SERIE, COD, DTEMI, DTENT, HORAS, TIPAG, CGC1, CODIGO, TPRODU, OUTRAS, "
        "VR_FRE, SEGURO, DESCONTO, SUBBAS, SUBICM, FRETE, CGC3, VR_CONT, ENTRE1, ENTRE2, CORPO1, DESPESA, PLACA) values (:NR, "
        "'55', '1', '5102', current_date, current_date, '14:30', :TIPAG, :CGC1, :CODIGO, :TPRODU, :OUTRAS, :FRE, :SEG, "
        ":DESC, :SUBBAS, :SUBICM, :FRETE, :CGC3, :VR_CONT, 'PEDIDO 10', 'ENTREGA NA LOJA', 'OBRIGADO', :DESPESA, :PLACA)"));
    sai.ParamByName("NR").SetAsString(nr);
    sai.ParamByName("TIPAG").SetAsString(n.tipag);
    sai.ParamByName("CGC1").SetAsString(n.cgc1);
    // With cliente 0 the note still carries the code "00000", but no customer row is written for
    // it below.
    sai.ParamByName("CODIGO").SetAsString(codCli);
    sai.ParamByName("TPRODU").SetAsFloat(tprodu);
    sai.ParamByName("OUTRAS").SetAsFloat(n.outras);
    sai.ParamByName("FRE").SetAsFloat(n.frete);
    sai.ParamByName("SEG").SetAsFloat(n.seguro);
    sai.ParamByName("DESC").SetAsFloat(n.desconto);
    sai.ParamByName("SUBBAS").SetAsFloat(subbas);
    sai.ParamByName("SUBICM").SetAsFloat(subicm);
    sai.ParamByName("FRETE").SetAsString(n.modFrete);
    sai.ParamByName("CGC3").SetAsString(n.cgc3);
    // Charges, substitution ICMS and IPI are added and the discount is taken off. The default
    // items with frete 10 and desconto 5 give 100 + 10 - 5 = 105. The ordinary ICMS is not added.
    sai.ParamByName("VR_CONT").SetAsFloat(tprodu + n.frete + n.outras + n.despesa + n.seguro - n.desconto + subicm + ipi);
    sai.ParamByName("DESPESA").SetAsFloat(n.despesa);
    sai.ParamByName("PLACA").SetAsString(n.placaNota);
    sai.ExecSQL();
    int seq = 0;
    for (const ItemNota &i : n.itens) {
        // The product is registered along with the item, with the item's total as its price.
        Produto p;
        p.codigo = i.codigo;
        p.valor = i.total;
        p.csosn = QStringLiteral("102");
        NovoProduto(con, p);
        TZQuery it(&con);
        // The quantity is fixed at 1, so the same :TOTAL parameter fills both the unit price and
        // the total.
        it.SQL.Add(QStringLiteral(
            "insert into ARQ_SAI1 (NR_NF, SEQ, CODIG, DESCR, CFOP, UNI, CST, QTD, UNITARIO, TOTAL, ALIQIC, BASEST, "
            "MVA, ALIQST, ICMSST, CSTIPI, BAIPI, ALIQIP, IPI) values (:NR, :SEQ, :CODIG, :DESCR, '5102', ' UN ', :CST, 1, "
            ":TOTAL, :TOTAL, :ALIQ, :BASEST, :MVA, :ALIQST, :ICMSST, :CSTIPI, :BAIPI, :ALIQIP, :IPI)"));
        it.ParamByName("NR").SetAsString(nr);
        // Incremented before use, so the rows are numbered from 1 in the order of n.itens.
        it.ParamByName("SEQ").SetAsInteger(++seq);
        // The code is right-aligned in 13 characters: "1" is stored as twelve blanks and the
        // digit. Code that looks the item up has to cope with the padding.
        it.ParamByName("CODIG").SetAsString(QString(13 - i.codigo.size(), u' ') + i.codigo);
        // The description has a blank at each end, as the unit ' UN ' has, so a reader that
        // forgets to trim shows up in the tests.
        it.ParamByName("DESCR").SetAsString(QStringLiteral(" PRODUTO ") + i.codigo + u' ');
        it.ParamByName("CST").SetAsString(i.cst);
        it.ParamByName("TOTAL").SetAsFloat(i.total);
        it.ParamByName("ALIQ").SetAsFloat(i.aliq);
        it.ParamByName("BASEST").SetAsFloat(i.basest);
        it.ParamByName("MVA").SetAsFloat(i.mva);
        it.ParamByName("ALIQST").SetAsFloat(i.aliqst);
        it.ParamByName("ICMSST").SetAsFloat(i.icmsst);
        // Without a rate the item has no IPI at all: the CST is empty and the base is 0, even
        // though cstipi has a default.
        it.ParamByName("CSTIPI").SetAsString(i.aliqip > 0 ? i.cstipi : QString());
        it.ParamByName("BAIPI").SetAsFloat(i.aliqip > 0 ? i.total : 0);
        it.ParamByName("ALIQIP").SetAsFloat(i.aliqip);
        it.ParamByName("IPI").SetAsFloat(std::round(i.total * i.aliqip) / 100);
        it.ExecSQL();
    }
    // Deleting first leaves a single row for the operation, however many notes a test stores.
    ExecSql(con, "delete from COD_FIS where CODNO = '5102'");
    ExecSql(con, "insert into COD_FIS (CODNO, NATU) values ('5102', ' VENDA DE MERCADORIA ')");
    if (n.cliente != 0) {
        TZQuery cli(&con);
        cli.SQL.Add(QStringLiteral(
            "update or insert into ARQCLIC (CODIGO, COMERC, CGC, UF, ENDERECO, NUMERO, BAIRRO, MUN, CEP, FONE, IESTA, "
            "EMAIL) values (:CODIGO, 'CLIENTE DE TESTE LTDA', :CGC, 'SP', 'RUA DAS FLORES', '10', 'CENTRO', "
            "'Sao Paulo', '01310-100', '1133334444', :IESTA, :EMAIL) matching (CODIGO)"));
        cli.ParamByName("CODIGO").SetAsString(codCli);
        // The customer shares the note's cgc1, so an empty one leaves both without a document
        // number.
        cli.ParamByName("CGC").SetAsString(n.cgc1);
        cli.ParamByName("IESTA").SetAsString(n.iesta);
        cli.ParamByName("EMAIL").SetAsString(n.email);
        cli.ExecSQL();
    }
    if (!n.cgc3.isEmpty()) {
        TZQuery tr(&con);   // carrier 00001, its CNPJ the note's CGC3 unless that is the code
        tr.SQL.Add(QStringLiteral(
            "update or insert into ARQCLIT (CODIGO, COMERC, CGC, IESTA, ENDERECO, NUMERO, MUN, UF, PLACA) values "
            "('00001', 'TRANSPORTES RAPIDO LTDA', :CGC, '110042490114', 'RUA B', '5', 'SAO PAULO', 'SP', :PLACA) "
            "matching (CODIGO)"));
        // The code "00001" is not a document number, so the carrier row gets a fixed CNPJ in its
        // place; any other cgc3 is itself stored as the carrier's CNPJ.
        tr.ParamByName("CGC").SetAsString(n.cgc3 == u"00001" ? QStringLiteral("11222333000181") : n.cgc3);
        tr.ParamByName("PLACA").SetAsString(n.placa);
        tr.ExecSQL();
    }
}

} // namespace IssuingTest
