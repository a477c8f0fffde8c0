// Test support of the NF-e entry window: the test program's database with
// customers, CFOP codes and a carrier, a stored note of n items in one call,
// the products' stock as isql-fb reads it, and the window shown offscreen.
//
//   TEST_F(NFeEntryTest, X) {
//       NotaGravada("000012", "", 2);   // two items, no protocol
//       auto frm = Janela();            // issuer in SP
//   }
#pragma once

#include "issuing/nfe_entry/frm_venda.h"
#include "issuing/tools/nfce_tools_test_support.h"
#include "platform/ui/modal_windows.h"

#include <memory>

// The NF-e entry window over the test program's database; the issuer in SP.
// Every message box and modal window outside a test's own script is a
// failure of the test, never a wait for a user.
class NFeEntryTest : public NFCeToolsTest {
protected:
    void TearDown() override
    {
        for (const QString &f : fJanelas.Failures())
            ADD_FAILURE() << f.toStdString();
    }

    void SetUp() override
    {
        NFCeToolsTest::SetUp();
        for (const char *t : {"ARQ_SAI", "ARQ_SAI1", "ITENS", "COD_FIS", "ARQCLIT"})
            Exec(QStringLiteral("delete from ") + QLatin1String(t));
        Exec("insert into ARQCLIC (CODIGO, COMERC, CGC, UF, IESTA, TIPO) values "
             "('00007', 'MERCADO SETE ', '11222333000181', 'RJ', '778899', 'A')");
        Exec("insert into ARQCLIC (CODIGO, COMERC, CGC, UF, TIPO) values "
             "('00008', 'MERCADO BLOQUEADO', '11222555000100', 'SP', 'B')");
        for (const char *c : {"5102', 'VENDA", "6102', 'VENDA FORA", "6108', 'VENDA NAO CONTRIB", "7101', 'EXPORT"})
            Exec(QStringLiteral("insert into COD_FIS (CODNO, NATU) values ('%1 ')").arg(QLatin1String(c)));
        Exec("insert into ARQCLIT (CODIGO, COMERC, CGC, PLACA) values ('00003', 'RAPIDO SUL', '99888777000166', "
             "'ABC-1234/SP')");
    }

    // A stored note of `itens` items, products P1 ... Pn with 10 in stock.
    static void NotaGravada(const QString &numero, const QString &proto, int itens)
    {
        Exec(QStringLiteral("insert into ARQ_SAI (NR_NF, CODIGO, CGC1, FIRMA, UF, DTEMI, DTENT, TBAND, MODELO, "
                            "FIL1, TIPAG, HORAS, COD, CGC3, FIRMA3, PLACA, VR_CONT, TPRODU, BA_ICM, VR_ICM, "
                            "BRUTO, FRETE, PROTO, ENTRE1) values ('%1', '00007', '11222333000181', 'MERCADO SETE ', "
                            "'RJ', '2026-03-02', '2026-03-03', '06', '55', '1', '14', '09:30', '6102', '', "
                            "'O PROPRIO', '', 123.45, 999.99, 100, 18, '1.5', '1', %2, 'LINHA UM')")
                 .arg(numero, proto.isEmpty() ? QStringLiteral("null") : u'\'' + proto + u'\''));
        for (int i = 1; i <= itens; ++i) {
            const QString cod = QStringLiteral("P%1").arg(i).rightJustified(13);
            Exec(QStringLiteral("insert into ITENS (CODIG, ESTOQUE) values ('%1', 10)").arg(cod));
            Exec(QStringLiteral("insert into ARQ_SAI1 (nr_nf, seq, codig, descr, qtd, unitario, total, cfop) "
                                "values ('%1', %2, '%3', 'PRODUTO %2', %2.1235, 2, 30, '6102')")
                     .arg(numero).arg(i).arg(cod));
        }
    }

    // "P1 10.0000" a line, as isql-fb reads them.
    static QString Estoques()
    {
        return Isql("select trim(CODIG), cast(ESTOQUE as numeric(12,4)) from ITENS order by CODIG")
            .replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
    }

    // The number typed in a toolbar mode, then Tab.
    static void AbreNota(TfrmVenda &frm, QPushButton *modo, const QString &numero)
    {
        Mostrar(frm);   // active again after a modal window of an earlier step
        Clica(modo);
        Digita(frm.edNota, numero);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<TfrmVenda> Janela(const QString &ufEmpresa = QStringLiteral("SP"))
    {
        auto frm = std::make_unique<TfrmVenda>(Con(), ufEmpresa);
        Mostrar(*frm);
        return frm;
    }

private:
    ScriptedBoxes fCaixas;
    TModalScript fJanelas;
};

