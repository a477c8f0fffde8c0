/*
 * Tries the text layout on a newly added document and falls back to XML when that fails.
 */
#include "issuing/reading/nfe_file_load.h"

#include "nfe/engine/nota_fiscal.h"
#include "nfe/engine/notas_fiscais.h"
#include "nfe/model/nfe_txt_reader.h"
#include "nfe/model/nfe_txt_reader_error.h"

bool fCarregaNotas(TNotasFiscais &notas, const QString &arquivo)
{
    notas.Clear();
    NotaFiscal &nota = notas.Add();
    TNFeRTXT txt(nota.NFe());
    try {
        if (txt.CarregarArquivo(arquivo) && txt.LerTxt())
            return true;
    } catch (const ENFeRTXTException &) {
        // in the text layout but unreadable: tried as XML below
    }
    // Removes the document added for the text attempt, which may be partly filled, before the XML
    // is loaded.
    notas.Clear();
    return notas.LoadFromFile(arquivo, false);
}
