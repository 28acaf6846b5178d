-- Zeagron database schema (SQLite 3).
-- The build runs this file on a new, empty file to make "zeagron2.mdb";
-- the reference data comes from the other files of this folder.
-- Yes/no columns are INTEGER NOT NULL DEFAULT 0 (0 = false, 1 = true).
PRAGMA foreign_keys = OFF;

-- ---------------------------------------------------------------- user data

CREATE TABLE Analisis (
    AnalisisID                      INTEGER PRIMARY KEY AUTOINCREMENT,
    AnalisisNombre                  TEXT(150),
    AnalisisObservaciones           TEXT,
    AnalisisTituloGrafico           TEXT(100),
    AnalisisTituloEjeX              TEXT(100),
    AnalisisTituloEjeY              TEXT(100),
    AnalisisTituloEjeYSecundario    TEXT(50),
    AnalisisTituloGrafico2          TEXT(100),
    AnalisisTituloEjeX2             TEXT(100),
    AnalisisTituloEjeY2             TEXT(100),
    AnalisisTituloEjeY2Secundario   TEXT(50),
    -- axes: bottom axes 0..250 by 50, yield left 0..16000 by 2000,
    -- economic left 0..14 by 2, right axes 0/0/0 (automatic)
    AnalisisGraficoMinimoEjeX       INTEGER DEFAULT 0,
    AnalisisGraficoMaximoEjeX       INTEGER DEFAULT 250,
    AnalisisGraficoLimiteEjeX       INTEGER DEFAULT 50,
    AnalisisGraficoMinimoEjeY       INTEGER DEFAULT 0,
    AnalisisGraficoMaximoEjeY       INTEGER DEFAULT 16000,
    AnalisisGraficoLimiteEjeY       INTEGER DEFAULT 2000,
    AnalisisGraficoMinimoEjeX2      INTEGER DEFAULT 0,
    AnalisisGraficoMaximoEjeX2      INTEGER DEFAULT 250,
    AnalisisGraficoLimiteEjeX2      INTEGER DEFAULT 50,
    AnalisisGraficoMinimoEjeY2      INTEGER DEFAULT 0,
    AnalisisGraficoMaximoEjeY2      INTEGER DEFAULT 14,
    AnalisisGraficoLimiteEjeY2      INTEGER DEFAULT 2,
    AnalisisGraficoMinimoEjeY3      INTEGER DEFAULT 0,
    AnalisisGraficoMaximoEjeY3      INTEGER DEFAULT 0,
    AnalisisGraficoLimiteEjeY3      INTEGER DEFAULT 0,
    AnalisisGraficoMinimoEjeY4      INTEGER DEFAULT 0,
    AnalisisGraficoMaximoEjeY4      INTEGER DEFAULT 0,
    AnalisisGraficoLimiteEjeY4      INTEGER DEFAULT 0,
    AnalisisFertilizanteID          INTEGER,
    AnalisisCostoFertTn             REAL,
    AnalisisNDispRef                REAL,
    AnalisisNDispRefNitratos0020    REAL,
    AnalisisNDispRefNitratos2040    REAL,
    AnalisisNDispRefNitratos4060    REAL,
    AnalisisNDispRefDensidad0020    REAL,
    AnalisisNDispRefDensidad2040    REAL,
    AnalisisNDispRefDensidad4060    REAL,
    AnalisisNDispRefFert1ID         INTEGER,
    AnalisisNDispRefFert2ID         INTEGER,
    AnalisisNDispRefFert1Kg         REAL,
    AnalisisNDispRefFert2Kg         REAL,
    -- white: a black background would hide the black axes and texts
    AnalisisColor                   INTEGER DEFAULT 16777215,
    AnalisisMinimoGrano             INTEGER DEFAULT 0,
    AnalisisMaximoGrano             INTEGER DEFAULT 0,
    AnalisisMinimoFert              INTEGER DEFAULT 0,
    AnalisisMaximoFert              INTEGER DEFAULT 0
);

CREATE TABLE Escenarios (
    EscenarioID                 INTEGER PRIMARY KEY AUTOINCREMENT,
    EscenarioAnalisisID         INTEGER,
    EscenarioNombre             TEXT(150),
    EscenarioNucleoID           INTEGER,
    EscenarioCultivarID         INTEGER,
    EscenarioToposecuenciaID    INTEGER,
    EscenarioPosicionEnTopo     INTEGER,
    EscenarioSerieCodigo        INTEGER,
    EscenarioCondicionHidrica   INTEGER,
    EscenarioModEnfermedad      INTEGER,
    EscenarioModFosforo         INTEGER,
    EscenarioModAzufre          INTEGER,
    -- A new scenario shows its three levels until the user hides one.
    EscenarioP80                INTEGER NOT NULL DEFAULT 1,
    EscenarioProm               INTEGER NOT NULL DEFAULT 1,
    EscenarioP20                INTEGER NOT NULL DEFAULT 1,
    EscenarioIncremento         INTEGER NOT NULL DEFAULT 0,
    EscenarioMargen             INTEGER NOT NULL DEFAULT 0,
    EscenarioIndice             INTEGER,
    EscenarioP80ValorA          REAL,
    EscenarioP80ValorB          REAL,
    EscenarioP80ValorC          REAL,
    EscenarioPromValorA         REAL,
    EscenarioPromValorB         REAL,
    EscenarioPromValorc         REAL,
    EscenarioP20ValorA          REAL,
    EscenarioP20ValorB          REAL,
    EscenarioP20Valorc          REAL,
    EscenarioP80Funcion         TEXT(50),
    EscenarioPromFuncion        TEXT(50),
    EscenarioP20Funcion         TEXT(50),
    EscenarioCondicionSuelo     INTEGER,
    EscenarioColor              INTEGER,
    EscenarioPorcentajeCarbono  REAL,
    EscenarioFechaSiembra       TEXT(15),
    -- The phenology points are drawn at every rebuild: a new scenario's box says so.
    EscenarioFenologia          INTEGER NOT NULL DEFAULT 1,
    ESCENARIOINDICEFENOLOGIA    INTEGER
);
CREATE INDEX EscenariosPorAnalisis ON Escenarios (EscenarioAnalisisID);

CREATE TABLE Estado (
    AnalisisId  INTEGER,
    PrecioTrigo REAL,
    RegionId    INTEGER
);
INSERT INTO Estado (AnalisisId, PrecioTrigo, RegionId) VALUES (0, 180, 0);

CREATE TABLE analisistemporal (
    analisisanterior INTEGER,
    analisisnuevo    INTEGER
);

-- ------------------------------------------- reference data of the regions
-- (replaced as a whole by the regions import)

CREATE TABLE Nucleos (
    NucleoID            INTEGER PRIMARY KEY,
    NucleoNombre        TEXT(50),
    NucleoImg350        TEXT(50),
    NucleoRangoInferior INTEGER CHECK (NucleoRangoInferior BETWEEN 0 AND 255),
    NucleoRangoSuperior INTEGER CHECK (NucleoRangoSuperior BETWEEN 0 AND 255),
    NucleoCalculador    TEXT(50)
);

CREATE TABLE Series (
    SerieID             INTEGER PRIMARY KEY AUTOINCREMENT,
    SerieCodigo         INTEGER,
    SerieNombre         TEXT(50),
    SerieClasificacion  TEXT(50),
    SerieOrden          INTEGER,
    SerieHorizonte      TEXT(15),
    SerieProfundidad    REAL,
    SerieArena          REAL,
    SerieArcilla        REAL,
    SerieLimo           REAL,
    SeriePh             REAL,
    SerieMO             REAL
);
CREATE INDEX SeriesPorCodigo ON Series (SerieCodigo, SerieOrden);

CREATE TABLE Curvas (
    CurvaID                 INTEGER PRIMARY KEY,
    CurvaNucleo             TEXT,
    CurvaCultivar           TEXT,
    CurvaCondicionHidrica   TEXT,
    CurvaSerie              TEXT,
    CurvaCurva              TEXT,
    CurvaValorA             REAL,
    CurvaValorB             REAL,
    CurvaValorC             REAL,
    CURVACONDICIONSUELO     TEXT,
    CURVAFECHASIEMBRA       TEXT,
    curvaporcentajecarbono  REAL
);
-- Núcleo, series and hybrid are looked up without regard to letter case
-- (= ... COLLATE NOCASE, LIKE): an index in the same collation serves them.
CREATE INDEX CurvasPorSitio ON Curvas (CurvaNucleo COLLATE NOCASE, CurvaSerie COLLATE NOCASE,
                                       CurvaCultivar COLLATE NOCASE);

CREATE TABLE Toposecuencias (
    ToposecuenciaID         INTEGER PRIMARY KEY,
    ToposecuenciaNucleoID   INTEGER,
    ToposecuenciaNombre     TEXT,
    ToposecuenciaImg        TEXT
);

CREATE TABLE SeriesXToposecuencia (
    ID              INTEGER PRIMARY KEY,
    ToposecuenciaID INTEGER,
    OrdenEnToposec  INTEGER,
    SerieCodigo     INTEGER
);

CREATE TABLE UnidadesCartograficas (
    ID              INTEGER PRIMARY KEY,
    ToposecuenciaID INTEGER,
    Simbolo         TEXT(50),
    Paisaje         TEXT(255),
    Suelo           TEXT(100),
    Porcentaje      REAL,
    Posicion        TEXT(255),
    Limitantes      TEXT(255)
);

-- ------------------------------------------------- other reference tables

CREATE TABLE Regiones (
    REGIONID        INTEGER PRIMARY KEY,
    REGIONNOMBRE    TEXT,
    REGIONIMAGEN    TEXT
);

CREATE TABLE Cultivares (
    CultivarID          INTEGER PRIMARY KEY,
    CultivarNombre      TEXT(100),
    CultivarDescripcion TEXT(50)
);

CREATE TABLE DetalleModificadores (
    CodigoFosforo   INTEGER,
    CodigoAzufre    INTEGER,
    Descripcion     TEXT(255)
);

CREATE TABLE NUCLEOFOSFORO (
    NUCLEOFOSFORO               INTEGER,
    NUCLEOFOSFOROCODIGO         INTEGER,
    NUCLEOFOSFOROMODIFICADOR    REAL
);

CREATE TABLE NUCLEOAZUFRE (
    NUCLEOAZUFRE            INTEGER,
    NUCLEOAZUFRECODIGO      INTEGER,
    NUCLEOAZUFREMODIFICADOR REAL
);

CREATE TABLE FOSFORO (
    FOSFOROCODIGO       INTEGER,
    FOSFOROMODIFICADOR  REAL
);

CREATE TABLE AZUFRE (
    AZUFRECODIGO        INTEGER,
    AZUFREMODIFICADOR   REAL
);

-- FenologiaR1 / FenologiaR6 are date-times stored as ISO text
-- ("1900-12-20T00:00:00").
CREATE TABLE FENOLOGIA (
    FENOLOGIANUCLEOID   INTEGER,
    FENOLOGIACULTIVARID INTEGER,
    FENOLOGIAFECHA      TEXT,
    FenologiaR1         TEXT,
    FenologiaR6         TEXT,
    FenologiaFrecuencia REAL
);

CREATE TABLE CalculadorHumedadxSerie (
    CalculadorHumedadxSerieNucleoId     INTEGER,
    CalculadorHumedadxSerieSerieCodigo  INTEGER,
    CalculadorHumedadxSerieCC           INTEGER,
    CalculadorHumedadxSerieMH           INTEGER,
    CalculadorHumedadxSerieSC           INTEGER,
    CalculadorHumedadxSerieNp           INTEGER
);

-- ------------------------------------------------ edited by the user

CREATE TABLE Fertilizantes (
    ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre              TEXT(100),
    PorcentajeNitrogeno REAL,
    Costo               REAL
);

CREATE TABLE CalculadorH (
    CalculadorHId                           INTEGER PRIMARY KEY,
    CalculadorHNucleoId                     INTEGER,
    CalculadorHSerieCodigo                  INTEGER,
    CalculadorHProfundidad                  INTEGER,
    CalculadorHLL                           REAL,
    CalculadorHUL                           REAL,
    CalculadorHDensidadAparente             REAL,
    CalculadorHPesoHumedo                   INTEGER,
    CalculadorHPesoSeco                     INTEGER,
    CalculadorHHumedadGravimetricaIngresada REAL
);
