// An NF-e file read into a component's list of documents: the pipe-separated
// text layout first, else the XML (one document per "</NFe>", each with its
// protocol when the file wraps it).
//
//   if (fCarregaNotas(*fis.NotasFiscais(), "/compras/nota.xml"))
//       fis.NotasFiscais()->Items(0).NFe();      // the first document read
#pragma once

#include <QString>

class TNotasFiscais;

// True when a document was read. A file that neither layout holds answers
// false; an error of the XML reader (a broken document, an unreadable
// file) is raised.
bool fCarregaNotas(TNotasFiscais &notas, const QString &arquivo);
