#!/usr/bin/python3
"""Seed corpora of the fuzz targets, one folder each under OUT: small files
made as the tests make their fixtures (python3-dbf tables, openpyxl
workbooks, the test documents' lines), and, where given, the shared
samples and the shipped templates, read where they are.

    make_seeds.py OUT [SHARED] [TEMPLATES]
"""
import base64, glob, os, struct, sys, tempfile

out = sys.argv[1]
shared = sys.argv[2] if len(sys.argv) > 2 else ''
templates = sys.argv[3] if len(sys.argv) > 3 else ''


def put(target, name, data):
    os.makedirs(os.path.join(out, target), exist_ok=True)
    with open(os.path.join(out, target, name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode('utf-8'))


def read(path):
    with open(path, 'rb') as f:
        return f.read()


# NF-e XML: the shared samples (the reader's sample tests read the same).
for path in glob.glob(os.path.join(shared, 'samples/nfe/*.xml')) if shared else []:
    put('nfe_xml_fuzz', os.path.basename(path), read(path))
put('nfe_xml_fuzz', 'minimo.xml',
    '<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe versao="4.00" Id="NFe3519061234567800019555001000000001'
    '1123456789"><ide><cUF>35</cUF><nNF>42</nNF><dhEmi>2019-06-11T14:30:05-03:00</dhEmi></ide><det nItem="1">'
    '<prod><cProd>1</cProd><xProd>ARROZ</xProd><qCom>1.0000</qCom></prod></det></infNFe></NFe>')

# Text layout: the test documents' frame and records.
header = 'NOTAFISCAL|1|\r\nA|%s|NFe35190612345678000195550010000000011123456789|\r\n'
put('nfe_txt_fuzz', 'ide.txt', header % '4.00' +
    'B|35|12345678|VENDA|55|1|42|2019-06-11T14:30:05-03:00|2019-06-11T15:00:00-03:00|1|2|3550308|1|'
    '1|9|2|1|1|1|0|vnFiscor 1.0|||\r\nC05|RUA A|10\r\n')
put('nfe_txt_fuzz', 'v110.txt', header % '1.10' + 'B|35|12345678|VENDA|1|55|1|42|2019-06-11|\r\n')
put('nfe_txt_fuzz', 'utf16.txt', '\ufeff'.encode('utf-16-le') + (header % '4.00').encode('utf-16-le'))

# INI: the INI tests' texts.
put('ini_fuzz', 'geral.ini', '; title\n   [ Geral ]  \n  Chave =  a=b  \rsemigual\nChave=second\r\n'
    ';Comentario=1\n=orphan\n[geral]\nOutra=1\n[Vazia]\n')
put('ini_fuzz', 'numeros.ini', '[S]\nA=12\nB=0x1F\nC=$10\nD=abc\nE=\nF=0\n')
put('ini_fuzz', 'bom.ini', b'\xef\xbb\xbf[NFe_SP_P]\r\nNfeStatusServico_4.00=https://x/ws\r\n')


# DBF: table, memo and index packed as dbf_fuzz reads them.
def pack(dbf, fpt=b'', cdx=b''):
    return struct.pack('<II', len(dbf), len(fpt)) + dbf + fpt + cdx


try:
    import dbf
    with tempfile.TemporaryDirectory() as d:
        for name, kind, fields, rows in (
                ('memo1', 'vfp', 'CARACTE4 M; NOME C(20); QTD I; PRECO Y; QUANDO T; PESO B',
                 [('abc', 'Ação', 3, 1.5, None, 2.25), ('def', 'x', -1, 0, None, 0)]),
                ('fp', 'fp', 'NOTA M; VALOR N(10,2); DIA D; OK L', [('texto', 12.5, None, True)]),
                ('db3', 'db3', 'NOME C(10); VALOR N(8,3)', [('a', 1.25), ('b', -2)])):
            t = dbf.Table(os.path.join(d, name), fields, dbf_type=kind, codepage='cp1252')
            t.open(dbf.READ_WRITE)
            for r in rows:
                t.append(r)
            t.close()
            memo = glob.glob(os.path.join(d, name + '.[fd][pb]t'))
            put('dbf_fuzz', name, pack(read(os.path.join(d, name + '.dbf')), read(memo[0]) if memo else b''))
except ImportError:
    pass
for path in glob.glob(os.path.join(shared, 'samples/dbf/*.dbf')) if shared else []:
    stem = path[:-4]
    parts = [read(path)]
    for ext in ('.FPT', '.CDX'):
        parts.append(read(stem + ext) if os.path.exists(stem + ext) else b'')
    if sum(map(len, parts)) <= 32768:
        put('dbf_fuzz', os.path.basename(stem), pack(*parts))

# .xlsx: the spreadsheet tests' workbook, and one of inline strings.
try:
    import openpyxl
    with tempfile.TemporaryDirectory() as d:
        wb = openpyxl.Workbook()
        ws = wb.active
        for line in [['DESCRICAO', 'QTD', 'UN'], ['Pão de Açúcar', 12.5, 'un'], [], [None, 3, None, None, 'x']]:
            ws.append(line)
        wb.create_sheet('Outra').append(['not this one'])
        wb.save(os.path.join(d, 'p.xlsx'))
        put('xlsx_fuzz', 'produtos.xlsx', read(os.path.join(d, 'p.xlsx')))
except ImportError:
    pass
import zipfile, io
ns = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
buf = io.BytesIO()
with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('xl/workbook.xml', '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="P" sheetId="1" '
               'r:id="rId1"/></sheets></workbook>' % (ns, rel))
    z.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
               'relationships"><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>')
    z.writestr('xl/sharedStrings.xml', '<sst xmlns="%s"><si><t>ARROZ</t></si><si><r><t>FEI</t></r><r><t>JAO</t>'
               '</r><rPh><t>x</t></rPh></si><si/></sst>' % ns)
    z.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1" t="s"><v>0</v>'
               '</c><c r="B1" t="inlineStr"><is><t>kg</t></is></c><c r="C1" t="b"><v>1</v></c></row><row><c t="s">'
               '<v>1</v></c><c r="XFD2"><v>1.5</v></c></row></sheetData></worksheet>' % ns)
put('xlsx_fuzz', 'inline.xlsx', buf.getvalue())
# The sheet and shared strings alone, which xlsx_fuzz packs itself.
with zipfile.ZipFile(buf) as z:
    put('xlsx_fuzz', 'inline.xml', z.read('xl/worksheets/sheet1.xml') + b'\n--\n' + z.read('xl/sharedStrings.xml'))

# .xls: a workbook as the import tests make one (xlwt), and the hostile
# files the tests keep.
try:
    import xlwt
    with tempfile.TemporaryDirectory() as d:
        wb = xlwt.Workbook(encoding='cp1252')
        ws = wb.add_sheet('P')
        for r, line in enumerate([['DESCRICAO', 'QTD', 'UN'], ['Pão de Açúcar', 12.5, 'un'], [], [None, 3]]):
            for c, v in enumerate(line):
                if v is not None:
                    ws.write(r, c, v)
        wb.save(os.path.join(d, 'p.xls'))
        put('xls_fuzz', 'produtos.xls', read(os.path.join(d, 'p.xls')))
except ImportError:
    pass
for path in glob.glob(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                   '../src/app/imports/spreadsheet/testdata/*.xls')):
    put('xls_fuzz', os.path.basename(path), read(path))

# Report templates: the shipped ones, and the loader's example.
for path in glob.glob(os.path.join(templates, '*.fr3')) if templates else []:
    put('template_fuzz', os.path.basename(path), read(path))
put('template_fuzz', 'exemplo.xml',
    '<vnfreport version="1"><page paper="roll80" margins="2 2 2 2"><band type="masterData" name="Itens" '
    'dataset="Itens" height="4"><text name="Desc" left="0" top="0" width="76" height="4" format="number:2">'
    '[Itens."xProd"]</text></band></page></vnfreport>')

# Protected values under the fuzz target's fixed key: bound to SenhaFDB, the
# older unbound form, a plain value and damaged ones.
put('protect_fuzz', 'plain', 'masterkey')
put('protect_fuzz', 'damaged', 'PROT1:%%%')
try:
    from cryptography.hazmat.primitives.ciphers.aead import AESGCM
    gcm = AESGCM(b'\x5a' * 32)
    for name, aad in (('bound', b'SENHAFDB'), ('older', None)):
        nonce = bytes(range(12))
        put('protect_fuzz', name, 'PROT1:' + base64.b64encode(nonce + gcm.encrypt(nonce, 's3nha'.encode(), aad)).decode())
except ImportError:
    pass
