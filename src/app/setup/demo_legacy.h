// The demo's legacy DBF folder: every table the program reads there (itens,
// arqclic, unidade, ncm, codcid, CEST, filanca, LINHA, MEMO1), holding the
// demo's products, customer, cities and company as the database does.
//
//   CriarLegadoDemo(pasta + "/legado");   // raises dbf::DbfError
#pragma once

class QString;

void CriarLegadoDemo(const QString &pasta);
