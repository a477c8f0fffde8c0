// The product imports of a new installation: lines of a spreadsheet (each a
// new product with its stock, sale price and cost, numbered by the counter
// SEQ_PROD) and the rows of a foreign store's produto.dbf (each a new
// product with its tax data). Both insert; neither removes a product.
//
//   TImportaProdutos imp(conexFDB, SettingsFileName(), ui);
//   imp.ImportaPlanilha("/tmp/produtos.xlsx");    // errors shown as an error box
//   imp.ImportaOrva("/srv/orva");                 // reads /srv/orva/produto.dbf
//
// Spreadsheet columns: A description, B stock, C unit, D cost, I sale price,
// J sale price that wins over I when not empty; line 1 is a header.
#pragma once

#include <QString>

class TImportacaoUI;
class TZConnection;

class TImportaProdutos {
public:
    TImportaProdutos(TZConnection &conexao, QString arquivoIni, TImportacaoUI &ui);

    // Input blocked and progress shown while XlsToStringGrid runs; an
    // error stops it at its line (earlier lines stay) and is shown as an
    // error box once the input is free again.
    void ImportaPlanilha(const QString &arquivo);
    // Imports the lines of the workbook's first sheet; raises on errors.
    void XlsToStringGrid(const QString &arquivo);
    // A folder that cannot be opened, or has no produto.dbf, shows
    // "Erro ao Conectar ao Produtos" and the table's error after a line break.
    void ImportaOrva(const QString &pasta);

private:
    void ImportaLinha(const QString &a, const QString &b, const QString &c, const QString &d, const QString &i,
                      const QString &j);

    TZConnection &fConexao;
    QString fArquivoIni;
    TImportacaoUI &fUi;
};
