/*
 * Forwards printing to the owned receipt class; clearing the PDF path first means an export that
 * throws leaves no earlier name behind.
 */
#include "receipt/fis_nfe_danfe_fr.h"

void TFisNFeDANFEFR::ImprimirDANFE(TNFe *NFE) { FFisNFeFRClass->ImprimirDANFE(NFE); }

void TFisNFeDANFEFR::ImprimirDANFEPDF(TNFe *NFE)
{
    SetArquivoPDF(QString());
    FFisNFeFRClass->ImprimirDANFEPDF(NFE);
    SetArquivoPDF(FFisNFeFRClass->ArquivoPDFExportado());
}
