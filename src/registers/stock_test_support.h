// Test support of the stock windows: products with a stock, the stock and
// the log rows as isql-fb reads them, and a second station's connection.
//
//   EstoqueTest: Produto("5", "CAFE", 5);  ...  EXPECT_EQ(Estoque("5"), "3");
#pragma once

#include "registers/register_codes.h"
#include "registers/registers_test_support.h"

class EstoqueTest : public RegistersTest {
protected:
    void Produto(const QString &codigo, const QString &descr, double estoque,
                 const QString &fornecedor = QStringLiteral("00003 - ACME"))
    {
        TZQuery q(&Con());
        q.SQL.Add("insert into ITENS (CODIG, DESCR, ESTOQUE, FORNECEDOR) values (:C, :D, :E, :F)");
        q.ParamByName("C").SetAsString(CodigoProduto(codigo));
        q.ParamByName("D").SetAsString(descr);
        q.ParamByName("E").SetAsFloat(estoque);
        q.ParamByName("F").SetAsString(fornecedor);
        q.ExecSQL();
    }
    // What isql-fb prints for the statement, one value a line, trimmed.
    QStringList Isql(const QString &select)
    {
        Con().Disconnect();
        const QString out = RunIsql(RegistersTestSupport::Banco().path, "set list on;\n" + select + ";\n");
        QStringList r;
        for (const QString &l : out.split(u'\n')) {
            const QString t = l.simplified();
            if (!t.isEmpty())
                r << t;
        }
        return r;
    }
    // A product's stock as isql-fb reads it.
    QString Estoque(const QString &codigo)
    {
        const QStringList l = Isql("select cast(ESTOQUE as numeric(12,2)) as E from ITENS where CODIG = '" +
                                   CodigoProduto(codigo) + "'");
        return l.isEmpty() ? QString() : l.first().section(u' ', 1);
    }
};
