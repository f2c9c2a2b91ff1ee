// The record catalogue: every row against the catalogue's own table as published (merged rows,
// typed in below), the quoted descriptions, the lookups, the walk and its replay.
#include "model/record_catalogue.hpp"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "../runtime/unit_capture.hpp"
#include "runtime/settings.hpp"

using tuvel_test::UnitCapture;

namespace {

// rows | names | group | count text multiple | O/T | keys | references. "-" for none; "____"
// for an empty code (four zero bytes).
const char* const MERGED_TABLE = R"(
1 | IDENT | GENE | 0 0 0 | 0/1 | SUPE 3/2 | -
2-3 | TEXT DATE | GENE | 0 1 1 | 0/0 | - | -
4 | UNITS | GENE | 0 0 0 | 0/0 | - | -
5 | TDSUPNAM | HIER | 1 1 0 | 1/1 | HIER 2/1; NAME 5/2 | -
6 | HIERARCH | HIER | 0 0 0 | 1/1 | HIER 2/1; SUPE 3/2 | HTRN 6/1; HIER 7/1; HIER -1/1
7-8 | HSUPTRAN HSUPSTAT | HIER | 0 0 0 | 1/0 | HTRN 2/1 | -
9 | TDMATER | MODL | 1 1 0 | 1/1 | MATE 2/2; NAME 5/2 | -
10-28 | MISOSEL MISOPL MISOHL MISOHNL MISOEML MISOAL MORSMEL MORSSEL MORSSOL MAXSPR MAXDMP MGSPRNG MGDAMP MSHGLSP MGLMASS MGLDAMP MGMASS MISTEL MTENONL | MODL | 0 0 0 | 0/1 | MATE 2/2 | -
29 | TDSECT | MODL | 1 1 0 | 1/1 | SECT 2/1; NAME 5/2 | -
30 | GELTH | MODL | 0 0 0 | 1/0 | SECT 2/1 | -
31-45 | GBEAMG GIORH GUSYI GCHAN GBOX GPIPE GBARM GTONP GDOBO GLSEC GIORHR GCHANR GLSECR GPGDOW GPGBOX | MODL | 0 0 0 | 0/1 | SECT 2/1 | -
46 | TSLAYER | MODL | 1 1 0 | 1/1 | SECT 2/1; NAME 5/2 | -
47-51 | GSLAYER GSLPLATE GSLSTIFF GSEPSPEC GECC | MODL | 0 0 0 | 0/1 | SECT 2/1 | -
52 | TDSCONC | MODL | 1 1 0 | 1/1 | ICON 2/1; NAME 5/2 | -
53-55 | SCONCEPT SCONMESH SCONPLIS | MODL | 1 0 0 | 0/1 | ICON 3/1 | -
56 | - | - | 0 0 0 | 0/0 | - | -
57 | SPROSELE | MODL | 1 0 0 | 0/1 | ISEL 3/1 | -
58-66 | SPROSECT SPROMATR SPROSEGM SPROHYDR SPROCODE SPROORIE SPROECCE SPROPILE SPROSOIL | MODL | 1 0 0 | 0/1 | IVAL 3/1 | -
67-68 | BNTRCOS GUNIVEC | MODL | 0 0 0 | 1/0 | TRAN 2/1 | -
69-70 | GECCEN GELINT | MODL | 0 0 0 | 1/0 | ECCE 2/1 | -
71 | BELFIX | MODL | 0 0 0 | 1/0 | FIXA 2/1 | -
72 | MTEMP | MODL | 0 0 0 | 1/0 | OTHE 2/1 | -
73 | TDNODE | MODL | 1 1 0 | 1/1 | NODE 2/1; NAME 5/2 | -
74 | GNODE | MODL | 0 0 0 | 1/1 | NODE 3/1; NODE 2/2 | -
75-76 | GCOORD BNBCD | MODL | 0 0 0 | 1/0 | NODE 2/1 | -
77 | BNIEQ | MODL | 0 0 0 | 0/1 | NODE 2/1 | NODE 3/1
78 | BLDEP | MODL | 0 0 0 | 0/1 | NODE 2/1 | NODE -1/1
79 | BQDP | MODL | 0 0 0 | 1/0 | NODE 2/1 | NODE -1/1
80 | BNDOF | MODL | 0 0 0 | 1/0 | NODE 2/1 | TRAN -1/1
81 | BNMASS | MODL | 0 0 0 | 1/0 | NODE 2/1 | -
82 | TDELEM | MODL | 1 1 0 | 1/1 | ELEM 2/1; NAME 5/2 | -
83 | GELMNT1 | MODL | 0 0 0 | 1/1 | ELEM 3/1; ELEM 2/2 | NODE -1/1
84 | GELMNT2 | MODL | 0 0 0 | 1/1 | ELEM 2/1; ____ 0/0 | NODE -1/1
85 | GELREF1 | MODL | 0 0 0 | 1/0 | ELEM 2/1 | MATE 3/2; SECT -1/3; TRAN -1/3; ECCE -1/1; FIXA -1/1
86-88 | MTRSOL MTRMEL MTRSEL | MODL | 0 0 0 | 1/0 | ELEM 2/1 | -
89-90 | BEMASS1 BEDRAG1 | MODL | 0 0 0 | 1/0 | ELEM 3/1 | -
91 | TDSETNAM | MODL | 1 1 0 | 1/1 | GSET 2/1; NAME 5/2 | -
92 | GSETMEMB | MODL | 1 0 1 | 3/0 | GSET 2/1; GSET 3/1; GSET 4/1 | NODE -1/1; ELEM -1/1
93 | TDLOAD | LOAD | 1 1 0 | 1/1 | LOAD 2/1; NAME 5/2 | -
94 | BGRAV | LOAD | 0 0 1 | 1/0 | LOAD 2/1 | -
95-96 | BNLOAD BNDISPL | LOAD | 0 0 1 | 2/0 | LOAD 2/1; NODE 6/1 | -
97-99 | BRIGAC BRIGVE BRIGDI | LOAD | 0 0 0 | 1/0 | LOAD 2/1 | -
100-101 | BNTEMP BNACCLO | LOAD | 0 0 1 | 2/0 | LOAD 2/1; NODE 6/1 | -
102 | BNWALO | LOAD | 0 0 0 | 2/0 | LOAD 2/1; NODE 3/1 | -
103 | BNLOAX | LOAD | 0 0 1 | 2/0 | LOAD 2/1; NODE 6/1 | -
104-107 | BEUSLO BEUVLO BELLO2 BELOAD1 | LOAD | 0 0 1 | 2/0 | LOAD 2/1; ELEM 6/1 | -
108 | BEWALO1 | LOAD | 0 0 0 | 2/0 | LOAD 2/1; ELEM 3/1 | -
109 | BELLAX | LOAD | 0 0 0 | 2/0 | LOAD 2/1; ELEM 6/1 | -
110 | BEISTE | LOAD | 0 0 1 | 2/0 | LOAD 2/1; ELEM 6/1 | -
111 | BSELL | LOAD | 0 0 0 | 2/0 | LOAD 2/1; ELEM 3/1 | LOAD -1/1
112 | BNINCO | LOAD | 0 0 0 | 2/0 | LOAD 2/1; ELEM 6/1 | -
113 | TDRESREF | RESU | 1 1 0 | 1/1 | IRES 2/1; NAME 5/2 | -
114 | RDRESREF | RESU | 0 0 0 | 1/1 | IRES 2/1; ERES -1/2 | -
115 | RDRESCMB | RESU | 0 0 0 | 1/0 | IRES 2/1 | IRES -1/1
116 | RBLODCMB | RESU | 0 0 0 | 1/0 | IRES 2/1 | LOAD -1/1
117 | RDMLFACT | RESU | 0 0 0 | 1/0 | IRES 2/1 | CDVA 3/1
118-119 | RDNODRES RDNODREA | RESU | 1 0 0 | 1/0 | CDVA 2/1 | -
120 | RDNODBOC | RESU | 1 0 0 | 1/0 | BCON 2/1 | -
121 | RDSTRESS | RESU | 1 0 0 | 1/0 | CSTR 2/1 | -
122 | RDSTRAIN | RESU | 1 0 0 | 1/0 | CSTN 2/1 | -
123 | RDFORCES | RESU | 1 0 0 | 1/0 | CFOR 2/1 | -
124 | RDELNFOR | RESU | 1 0 0 | 1/0 | CEFR 2/1 | -
125 | RDPOINTS | RESU | 0 0 0 | 2/0 | IRPA 2/1; ELEM 3/1 | ICOR 4/1
126 | RDIELCOR | RESU | 0 0 0 | 1/0 | ICOR 2/1 | -
127 | RSUPTRAN | RESU | 0 0 0 | 1/0 | RTRN 2/1 | -
128-130 | RVNODDIS RVNODVEL RVNODACC | RESU | 0 0 0 | 2/0 | IRES 2/1; NODE 3/1 | CDVA 4/1
131 | RVNODREA | RESU | 0 0 0 | 2/0 | IRES 2/1; NODE 3/1 | CDVA 4/1; BCON 5/1
132 | RVSTRESS | RESU | 0 0 0 | 2/0 | IRES 2/1; ELEM 3/1 | IRPA 4/1; CSTR 5/1
133 | RVSTRAIN | RESU | 0 0 0 | 2/0 | IRES 2/1; ELEM 3/1 | IRPA 4/1; CSTN 5/1
134 | RVFORCES | RESU | 0 0 0 | 2/0 | IRES 2/1; ELEM 3/1 | IRPA 4/1; CFOR 5/1
135 | RVELNFOR | RESU | 0 0 0 | 2/0 | IRES 2/1; ELEM 3/1 | IRPA 4/1; CEFR 5/1
136 | RVFATDAM | RESU | 0 0 0 | 2/0 | IRES 2/1; ELEM 3/1 | -
137 | TDSERIES | SERI | 1 1 0 | 1/1 | ISER 2/1; NAME 5/2 | -
138-139 | RSUMLOAD RSUMREAC | RESU | 0 0 0 | 1/0 | IRES 2/1 | ____ 0/0
140 | RSUMMASS | RESU | 0 0 0 | 0/0 | - | -
141 | RDSERIES | SERI | 1 0 0 | 1/0 | ISER 2/1 | IRES 3/1; ELEM -1/1; NODE -1/1; IABS -1/1; IORD -1/1
142 | RVORDINA | SERI | 1 0 0 | 2/0 | IORD 2/1; IDXO 3/1 | -
143 | RVABSCIS | SERI | 1 0 0 | 2/0 | IABS 2/1; IDXA 3/1 | -
144-147 | W1EXFORC W1MOTION W1VELOCI W1ACCELE | WHYD | 1 0 0 | 2/0 | BCON 2/1; WRES 3/1 | -
148 | W1SFORCE | WHYD | 1 0 0 | 3/0 | BCON 2/1; WSEC 3/1; WRES 4/1 | -
149-150 | W2EXFDIF W2EXFSUM | WHYD | 1 0 0 | 2/0 | BCON 2/1; WRES 3/1 | -
151-152 | W2FLUDIF W2FLUSUM | WHYD | 1 0 0 | 2/0 | WRES 2/1; FKPN 3/1 | -
153-154 | W2HDRIFT W2MDRIFT | WHYD | 1 0 0 | 2/0 | BCON 2/1; WRES 3/1 | -
155 | WBODY | WHYD | 1 0 0 | 1/0 | BCON 2/1 | -
156 | WDRESREF | WHYD | 1 0 0 | 1/0 | WRES 2/1 | -
157 | WFKPOINT | WHYD | 1 0 0 | 1/0 | FKPN 2/1 | -
158 | WFLUIDKN | WHYD | 1 0 0 | 2/0 | WRES 2/1; FKPN 3/1 | -
159 | WGLOBDEF | WHYD | 1 0 0 | 0/0 | - | -
160 | WGRESPON | WHYD | 1 0 0 | 3/0 | BCON 2/1; GRES 3/1; WRES 4/1 | -
161 | WSECTION | WHYD | 1 0 0 | 2/0 | BODY 2/2; WSEC 3/1 | -
162 | TDBODNAM | WHYD | 1 1 0 | 1/1 | BODY 2/2; ____ 0/0 | -
163 | TDRSPNAM | WHYD | 1 1 0 | 1/1 | WRES 2/1; ____ 0/0 | -
164 | TDSCATTE | WHYD | 1 1 0 | 1/1 | SCAT 2/1; ____ 0/0 | -
165 | WBODCON | WHYD | 1 0 0 | 1/0 | BCON 2/1 | BODY 3/2
166 | WSCATTER | WHYD | 1 0 0 | 2/0 | SCAT 2/2; NDEX 3/1 | WRES 4/1
167 | W1MATRIX | WHYD | 1 0 0 | 1/0 | WMAT 2/1 | BCON 3/1; CBCO 4/1
168 | W1PANPRE | WHYD | 1 0 0 | 3/0 | BCON 2/1; WRES 3/1; WSEC 4/1 | ____ 0/0
169 | W1PANEL | WHYD | 1 0 0 | 2/0 | BCON 2/1; WSEC 3/1 | ____ 0/0
170 | AMATRIX | MELE | 1 0 0 | 0/1 | MATE 2/2 | MATR 10/1
171 | AMDACCL | MELE | 1 0 0 | 3/0 | MATR 2/1; NODE 3/1; LOAD 4/1 | -
172 | AMDDAMP | MELE | 1 0 0 | 3/0 | MATR 2/1; NODE 3/1; NODE 4/1 | -
173 | AMDDISP | MELE | 1 0 0 | 3/0 | MATR 2/1; NODE 3/1; LOAD 4/1 | -
174 | AMDFREQ | MELE | 1 0 0 | 1/0 | MATR 2/1 | -
175 | AMDLOAD | MELE | 1 0 0 | 3/0 | MATR 2/1; NODE 3/1; LOAD 4/1 | -
176-177 | AMDMASS AMDSTIFF | MELE | 1 0 0 | 3/0 | MATR 2/1; NODE 3/1; NODE 4/1 | -
178 | AMDVELO | MELE | 1 0 0 | 3/0 | MATR 2/1; NODE 3/1; LOAD 4/1 | -
179-180 | W2MOTDIF W2MOTSUM | WHYD | 1 0 0 | 2/0 | BCON 2/1; WRES 3/1 | -
181-191 | TSOILPRF RDSOILDI RVSOILAY RDSOIPRF RVSOILPY RVSOILQZ RVSOILTZ RVSOILBM RVSOILDM RVSOILBS RDSOIDSP | SOIL | 0 0 0 | 0/0 | - | -
192 | IEND | GENE | 0 0 0 | 0/0 | - | -
)";

// Expected texts are compared character for character once the padding is trimmed, so odd
// spellings such as "desciption", "Strucure" and "selctor" are part of the data and must not be
// corrected here. The list covers only some of the rows; a row left out is merely required to have
// a text that is not blank.
const struct {
    const char* name;
    const char* description;
} QUOTED_DESCRIPTIONS[] = {
    {"IDENT", "Superelement - identification"},
    {"TEXT", "Superelement - text"},
    {"DATE", "Superelement - date"},
    {"UNITS", "Superelement - analysis units"},
    {"TDSUPNAM", "Superelement - name and desciption"},
    {"HIERARCH", "Superelement - hierarchy definition"},
    {"HSUPTRAN", "Superelement - transformations"},
    {"HSUPSTAT", "Superelement - transformations"},
    {"TDMATER", "Material - name and desciption"},
    {"MISOSEL", "Material - linear elastic, isotropic"},
    {"MISOPL", "Material - Non-linear elastic,isotropic"},
    {"MISOHL", "Linear heat conduction,isotropic"},
    {"MISOHNL", "Non-linear heat conduction,isotropic"},
    {"MISOAL", "Linear acoustic field problem, isotropic"},
    {"MORSMEL", "Linear elastic,anisotropic, thin shell"},
    {"MORSSEL", "Linear elastic, anisotropic, thick shell"},
    {"MORSSOL", "Linear elastic, anisotropic, solid"},
    {"MGMASS", "Mass matrix - on node"},
    {"MISTEL", "Temperature dep. linear elastic, iso."},
    {"TDSECT", "Section - name and desciption"},
    {"GELTH", "Thickness of 2-d elements"},
    {"GBEAMG", "Section - general beam"},
    {"GIORH", "Section - type I OR H"},
    {"GUSYI", "Section - type Unsymmetrical I beam"},
    {"GCHAN", "Section - type Channel"},
    {"GBOX", "Section - type Box"},
    {"GPIPE", "Section - type Pipe"},
    {"GBARM", "Section - type Massive bar"},
    {"GLSEC", "Section - type L"},
    {"GIORHR", "Section - type I OR H with inside curv."},
    {"GCHANR", "Section - type Channel with in curv."},
    {"GLSECR", "Section - type L with inside curv."},
    {"GPGDOW", "Section - double web plate girder"},
    {"GPGBOX", "Section - boxed plate girder"},
    {"TSLAYER", "Layer - name and desciption"},
    {"GSLAYER", "Layered Section."},
    {"GSLPLATE", "Layered Section Plate."},
    {"GSLSTIFF", "Layered Section Stiffener."},
    {"GSEPSPEC", "Layered Section Stiffener Separation."},
    {"GECC", "Layer eccentricity."},
    {"SCONCEPT", "Strucure Concept - Definition"},
    {"SCONPLIS", "Strucure Concept - Property list"},
    {"SPROSELE", "Strucure Concept - Property selctor"},
    {"SPROSECT", "Strucure Concept - Section Property"},
    {"SPROMATR", "Strucure Concept - Material Property"},
    {"SPROHYDR", "Strucure Concept - Hydrodynamic Property"},
    {"BNTRCOS", "Transformation matrix"},
    {"GUNIVEC", "Local beam element coordinate system"},
    {"GECCEN", "Eccentricity"},
    {"GELINT", "Integration point distribution"},
    {"GNODE", "Node - identification"},
    {"GCOORD", "Node - coordinates"},
    {"BNDOF", "Node - transformation reference"},
    {"BNMASS", "Node - mass"},
    {"GELMNT1", "Element - identification"},
    {"GELREF1", "Element - references"},
    {"BEMASS1", "Element hydrodynamic added mass"},
    {"BEDRAG1", "Element hydrodynamic drag"},
    {"TDSETNAM", "Set - name and desciption"},
    {"GSETMEMB", "Set - list of members"},
    {"BNLOAD", "Load - node force"},
    {"BNWALO", "Wave loads in node (obsolete)"},
    {"BELOAD1", "Line load beam"},
    {"BEWALO1", "Wave load beam (obsolete)"},
    {"RSUPTRAN", "1st level superelement transformation"},
    {"IEND", "Superelement - end of file"},
};

// One key or reference of a row. "HIER 2/1" becomes code "HIER", field 2 and cls 1; a field of -1
// is kept as it stands in the table.
struct Field {
    std::string code;
    int field = 0, cls = 0;
    // Compares all three members; comparing whole key and reference lists as vectors in the tests
    // relies on it.
    bool operator==(const Field&) const = default;
};

// One expected row. The name is held at its full 8 characters and the group at 4, blanks or zero
// bytes included, because the tests compare them with the untrimmed text the catalogue returns.
struct Row {
    std::string name, group;
    int count = 0, text = 0, multiple = 0, O = 0, T = 0;
    std::vector<Field> keys, refs;
};

// Strips blanks only, not tabs or line ends. For " GENE " the first and last positions are 1 and
// 4, which gives 4 characters; a string of blanks alone has no first position and yields an empty
// string.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Cuts at each separator and trims the parts, so the table may be spaced freely around its bars
// and semicolons. An empty part between two separators is kept, which keeps the column numbers
// fixed.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(s);
    for (std::string p; std::getline(in, p, sep);) parts.push_back(trim(p));
    return parts;
}

// Reads a column such as "HIER 2/1; SUPE 3/2" into a list, in table order; a lone "-" gives an
// empty list.
std::vector<Field> fields(const std::string& s) {
    std::vector<Field> out;
    if (s == "-") return out;
    for (const std::string& e : split(s, ';')) {
        Field f;
        // The count constructor is needed for the empty code: a "\0" literal would end at its
        // first zero byte and give an empty string instead of four bytes.
        f.code = e.substr(0, 4) == "____" ? std::string(4, '\0') : e.substr(0, 4);
        const auto slash = e.find('/');
        // The code and one blank take positions 0 to 4, so the number starts at 5 and runs to the
        // slash. In "MATR 10/1" the slash is at 7 and two characters are read, giving 10; "HIER
        // -1/1" gives -1 the same way.
        f.field = std::stoi(e.substr(5, slash - 5));
        f.cls = std::stoi(e.substr(slash + 1));
        out.push_back(f);
    }
    return out;
}

// The 192 rows of the merged table, expanded.
std::vector<Row> published_rows() {
    // The rows are numbered by their order in the text alone. The row numbers in the first column
    // are for the reader and are not parsed, so a line put in the wrong place shifts the rows
    // after it.
    std::vector<Row> rows;
    std::stringstream in(MERGED_TABLE);
    for (std::string line; std::getline(in, line);) {
        // The raw string starts with a line break, so its first line is empty and has no columns
        // to index.
        if (line.empty()) continue;
        const auto c = split(line, '|');
        Row r;
        r.group = c[2] == "-" ? std::string(4, '\0') : c[2];
        std::stringstream flags(c[3]);
        // The three flags share one column and are separated by blanks, unlike the other columns.
        flags >> r.count >> r.text >> r.multiple;
        // In "3/0" the part before the slash is O and the part after it T; together they equal the
        // number of keys listed.
        r.O = std::stoi(c[4].substr(0, c[4].find('/')));
        r.T = std::stoi(c[4].substr(c[4].find('/') + 1));
        r.keys = fields(c[5]);
        r.refs = fields(c[6]);
        // The unnamed row is added here once with eight zero bytes as its name; the loop below
        // would take the "-" as a name and pad it with blanks.
        if (c[1] == "-") {
            r.name = std::string(8, '\0');
            rows.push_back(r);
            continue;
        }
        // A merged line such as "2-3 | TEXT DATE" gives one row per name. Only the name changes
        // between the copies, so flags, keys and references are shared.
        std::stringstream names(c[1]);
        for (std::string n; names >> n;) {
            // Pads to 8 characters, "TEXT" getting four blanks. A name longer than 8 would make
            // the unsigned subtraction wrap round and the string constructor throw.
            r.name = n + std::string(8 - n.size(), ' ');
            rows.push_back(r);
        }
    }
    return rows;
}

// One call's results.
struct Got {
    // The starting values differ from what any row holds, so a test can tell an output that was
    // left alone from one that was written. "unset" is padded to 8 characters in the name and cut
    // to "unse" in the group, which is the text the tests look for.
    tuvel::FText<8> name{"unset"};
    tuvel::FText<4> group{"unset"};
    tuvel::FText<50> description{"unset"};
    int count = -9, text = -9, multiple = -9, T = -9, O = -9, R = -9, status = -99;
    // Three keys and five references are the most any row has: GSETMEMB needs all three key
    // places, GELREF1 and RDSERIES all five reference places.
    std::array<tuvel::FText<4>, 3> keycod{};
    std::array<int, 3> keyfld{}, keycls{};
    std::array<tuvel::FText<4>, 5> refcod{};
    std::array<int, 5> reffld{}, refcls{};

    // Only the first O + T places belong to the row. After a call that wrote nothing both counts
    // are still -9, so the loop does not run and the list is empty.
    std::vector<Field> keys() const {
        std::vector<Field> v;
        for (int k = 0; k < O + T; ++k) v.push_back({keycod[k].str(), keyfld[k], keycls[k]});
        return v;
    }
    std::vector<Field> refs() const {
        std::vector<Field> v;
        for (int k = 0; k < R; ++k) v.push_back({refcod[k].str(), reffld[k], refcls[k]});
        return v;
    }
};

// Starts from a fresh set of outputs, so nothing carries over from the previous call except what
// the catalogue itself remembers. The name is filled in only for mode 0, the lookup; in other
// modes it stays "unset" and thereby shows whether the catalogue wrote it.
Got call(int mode, const char* name = "") {
    Got g;
    if (mode == 0) g.name = name;
    RECORD_CATALOGUE(mode, g.name, g.group, g.description, g.count, g.text, g.multiple, g.T, g.O, g.R, g.keycod,
                     g.keyfld, g.keycls, g.refcod, g.reffld, g.refcls, g.status);
    return g;
}

class RecordCatalogue : public ::testing::Test {
protected:
    // The walk position and the row for a replay live in this global between calls. Without the
    // reset a test would start wherever the one before it stopped, and the results would depend on
    // the order of the tests.
    void SetUp() override { RECORD_CATALOGUE_STATE = RecordCatalogueState{}; }
};

// Names, groups and codes are compared untrimmed, so padding with blanks and filling with zero
// bytes count as different. O and T are checked one by one because keys() depends only on their
// sum.
void expect_row(const Got& g, const Row& r) {
    EXPECT_EQ(g.name.str(), r.name);
    EXPECT_EQ(g.group.str(), r.group);
    EXPECT_EQ(g.count, r.count);
    EXPECT_EQ(g.text, r.text);
    EXPECT_EQ(g.multiple, r.multiple);
    EXPECT_EQ(g.O, r.O);
    EXPECT_EQ(g.T, r.T);
    EXPECT_EQ(g.R, static_cast<int>(r.refs.size()));
    EXPECT_EQ(g.keys(), r.keys);
    EXPECT_EQ(g.refs(), r.refs);
}

TEST_F(RecordCatalogue, TheWalkReturnsEveryPublishedRow) {
    const std::vector<Row> rows = published_rows();
    // Guards the typed table itself: a lost or doubled line fails here instead of as a long run of
    // mismatching rows.
    ASSERT_EQ(rows.size(), 192u);
    Got g = call(1);
    // Mode 1 delivers row 1 and mode 2 each following row. The status becomes 1 together with the
    // last row, not after it, so that row is stored before the loop ends. The bound of 250 stops
    // the walk should the status never change.
    std::vector<Got> walked{g};
    while (g.status == 0 && walked.size() < 250) walked.push_back(g = call(2));
    ASSERT_EQ(walked.size(), 192u);
    EXPECT_EQ(walked.back().status, 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1) + " " + rows[i].name);
        expect_row(walked[i], rows[i]);
        // Status 0 is required up to the row before the last, so an early end cannot pass as a
        // complete walk.
        if (i + 1 < rows.size()) {
            EXPECT_EQ(walked[i].status, 0);
        }
    }
    // Row 56: zero bytes, not blanks, and zero counts.
    EXPECT_EQ(walked[55].name.str(), std::string(8, '\0'));
    EXPECT_EQ(walked[55].description.str(), std::string(50, '\0'));
    // The quoted descriptions, spellings as published.
    for (const auto& q : QUOTED_DESCRIPTIONS) {
        SCOPED_TRACE(q.name);
        const Got l = call(0, q.name);
        EXPECT_EQ(l.status, 0);
        EXPECT_EQ(l.description.trimmed(), q.description);
    }
    // Every other row has a description of its own.
    for (const Got& w : walked) {
        // Skips the zero-byte row, whose description is zero bytes too and says nothing about a
        // text.
        if (w.name.str() != std::string(8, '\0')) {
            EXPECT_NE(w.description.trimmed(), "") << w.name.str();
        }
    }
}

// Checks that a code in key field 2 picks out one unbroken range of rows, from both sides: no row
// of the range may be missed and no row outside it may match. Inserting or moving a row in the
// catalogue shifts these ranges.
TEST_F(RecordCatalogue, SelectionsTheToolkitMakes) {
    const struct {
        int first, last;
        const char* code;
        bool first_key_only;
    } selections[] = {{9, 28, "MATE", false}, {29, 51, "SECT", false}, {93, 112, "LOAD", true}};
    // Collects all rows once through the walk; row r is then found at index r - 1.
    std::vector<Got> rows{call(1)};
    for (int r = 2; r <= 192; ++r) rows.push_back(call(2));
    for (const auto& s : selections) {
        for (int r = 1; r <= 192; ++r) {
            const Got& g = rows[static_cast<std::size_t>(r - 1)];
            // Set when a key has the wanted code in field 2. For MATE and SECT any key of the row
            // may match, for LOAD only the first.
            bool holds = false;
            for (int k = 0; k < g.O + g.T; ++k)
                if (g.keycod[k] == std::string_view(s.code) && (!s.first_key_only || k == 0)) holds = holds || g.keyfld[k] == 2;
            const bool in_range = r >= s.first && r <= s.last;
            // For LOAD the group alone marks the range, and each row in it must also have LOAD as
            // its first key in field 2.
            if (s.first_key_only) {
                EXPECT_EQ(g.group == std::string_view("LOAD"), in_range) << r;
                if (in_range) {
                    EXPECT_TRUE(holds) << r;
                }
            } else {
                // The group has to be tested as well: AMATRIX also has MATE in field 2 but belongs
                // to MELE, so the key alone would let row 170 into the range 9 to 28.
                EXPECT_EQ(holds && g.group == std::string_view("MODL"), in_range) << s.code << " row " << r;
            }
        }
    }
}

TEST_F(RecordCatalogue, LookupsByName) {
    Got g = call(0, "BELOAD1");
    EXPECT_EQ(g.status, 0);
    EXPECT_EQ(g.group.str(), "LOAD");
    EXPECT_EQ(g.O, 2);
    EXPECT_EQ(g.T, 0);
    EXPECT_EQ(g.keys(), (std::vector<Field>{{"LOAD", 2, 1}, {"ELEM", 6, 1}}));
    EXPECT_EQ(g.multiple, 1);
    EXPECT_EQ(g.description.trimmed(), "Line load beam");
    // The name with its blank typed out finds the same row as the short form, since both fill the
    // 8 characters alike.
    g = call(0, "GELMNT2 ");
    EXPECT_EQ(g.O, 1);
    EXPECT_EQ(g.T, 1);
    // The second key has a code of zero bytes and 0/0, yet it counts in T. Code that goes through
    // the keys must therefore expect an empty one.
    EXPECT_EQ(g.keys()[1], (Field{std::string(4, '\0'), 0, 0}));
    g = call(0, "GNODE");
    EXPECT_EQ(g.keys(), (std::vector<Field>{{"NODE", 3, 1}, {"NODE", 2, 2}}));
    g = call(0, "GSETMEMB");
    EXPECT_EQ(g.count, 1);
    EXPECT_EQ(g.O, 3);
    // These three must not be found: a name absent from the table, a known name in lower case, and
    // blanks alone, which must not match the row named with zero bytes. Each gives -4 and leaves
    // the group and the counts as they were.
    for (const char* missing : {"BEWAKIN", "beload1", "        "}) {
        SCOPED_TRACE(missing);
        g = call(0, missing);
        EXPECT_EQ(g.status, -4);
        EXPECT_EQ(g.group.str(), "unse");
        EXPECT_EQ(g.count, -9);
        EXPECT_EQ(g.O, -9);
    }
}

// One long sequence on a single state: each step relies on the position the steps before it left
// behind, so adding, removing or moving a call changes the rows expected further down.
TEST_F(RecordCatalogue, WalkEndReplayAndModes) {
    // A negative mode before any call has no row to return.
    Got g = call(-1);
    // The status is -1 here as well as after a successful replay, so it does not tell the two
    // apart; only the untouched name and count show that no row was returned.
    EXPECT_EQ(g.status, -1);
    EXPECT_EQ(g.name.str(), "unset   ");
    EXPECT_EQ(g.count, -9);
    // Mode 2 before any mode 1 starts at row 1.
    g = call(2);
    EXPECT_EQ(g.name.trimmed(), "IDENT");
    g = call(2);
    EXPECT_EQ(g.name.trimmed(), "TEXT");
    // A lookup between two mode 2 calls does not move the walk, but is the row a replay returns.
    g = call(0, "IEND");
    EXPECT_EQ(g.status, 0);
    // Any negative mode replays, -3 as well as the -1 used elsewhere; the status is -1 and not the
    // 0 of the lookup being repeated.
    g = call(-3);
    EXPECT_EQ(g.name.trimmed(), "IEND");
    EXPECT_EQ(g.status, -1);
    g = call(2);
    // The walk had delivered rows 1 and 2 before the lookup of IEND, so row 3 must come next.
    EXPECT_EQ(g.name.trimmed(), "DATE");
    g = call(-1);
    EXPECT_EQ(g.name.trimmed(), "DATE");
    EXPECT_EQ(g.status, -1);
    // Modes above 2: -4, nothing changed.
    g = call(3);
    EXPECT_EQ(g.status, -4);
    EXPECT_EQ(g.name.str(), "unset   ");
    // Row 4 follows row 3, which shows that the refused mode did not use up a step of the walk.
    EXPECT_EQ(call(2).name.trimmed(), "UNITS");
    // After IEND: rows 193 to 200 of zero bytes, then "????????" with the rest untouched.
    for (int r = 5; r <= 192; ++r) g = call(2);
    EXPECT_EQ(g.name.trimmed(), "IEND");
    // Four rows were delivered above, so the loop from 5 to 192 ends exactly on the last row,
    // where the status turns to 1.
    EXPECT_EQ(g.status, 1);
    // Going on past the end brings the status back to 0 although these rows are empty. A caller
    // has to stop at the first status of 1, since a later 0 does not mean that a real row was
    // returned.
    for (int r = 193; r <= 200; ++r) {
        g = call(2);
        EXPECT_EQ(g.status, 0);
        EXPECT_EQ(g.name.str(), std::string(8, '\0'));
        EXPECT_EQ(g.group.str(), std::string(4, '\0'));
        // One sum is enough for four outputs: had none of them been written, the starting values
        // of -9 would add up to -36.
        EXPECT_EQ(g.O + g.T + g.R + g.count, 0);
    }
    // Asked twice to show that the walk stays in this state. Only the name is replaced; the group
    // and the count still hold their starting values.
    for (int k = 0; k < 2; ++k) {
        g = call(2);
        EXPECT_EQ(g.status, 0);
        EXPECT_EQ(g.name.str(), "????????");
        EXPECT_EQ(g.group.str(), "unse");
        EXPECT_EQ(g.count, -9);
    }
    // The replay repeats the question marks, so running off the end also replaces the row that a
    // negative mode returns.
    g = call(-1);
    EXPECT_EQ(g.name.str(), "????????");
    EXPECT_EQ(g.status, -1);
}

TEST_F(RecordCatalogue, ArraysTooShortForTheRow) {
    // Puts the unit numbers back to their defaults, so that a unit chosen by another test cannot
    // send the message elsewhere. The capture of unit 6 must exist before the call that prints.
    UNIT_NUMBERS = UnitNumbersBlock{};
    UnitCapture listing(6);
    tuvel::FText<8> name("GELREF1");
    tuvel::FText<4> group("none");
    tuvel::FText<50> descr;
    // Starting values as in Got, but the status starts at 0, so the -2 expected below has to come
    // from the call.
    int c = -9, t = -9, m = -9, T = -9, O = -9, R = -9, st = 0;
    std::array<tuvel::FText<4>, 3> kc{};
    std::array<int, 3> kf{}, kk{};
    std::array<tuvel::FText<4>, 4> rc{};   // GELREF1 has five references
    // These two arrays have the full five places, so the code array alone is too short and the
    // message must name that one.
    std::array<int, 5> rf{}, rk{};
    RECORD_CATALOGUE(0, name, group, descr, c, t, m, T, O, R, kc, kf, kk, rc, rf, rk, st);
    EXPECT_EQ(st, -2);
    // The group and O are unchanged, so the short array is noticed before these outputs are
    // written and the caller does not get half a row.
    EXPECT_EQ(group.str(), "none");
    EXPECT_EQ(O, -9);
    // The index counts from 1: the fifth reference, FIXA, is the first that does not fit into four
    // places. Comparing the whole listing also shows that exactly one line is printed.
    EXPECT_EQ(listing.lines(), std::vector<std::string>{" *** ERROR: REFCOD exceeds its limit of 4, index 5"});
}

}  // namespace
