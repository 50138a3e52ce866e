<?xml version="1.0" encoding="UTF-8"?>
<!-- The screen reader's view: the document as one linear page, read in order, with every link,
     image, abbreviation, citation, code, definition, keystroke, example, variable, table,
     caption and line announced by a label in the reader's language. Images without alternate
     text and decorative images are reported; what a reader does not read (styles, scripts,
     links, meta data, objects) is left out. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:sr="urn:x-quillnote:screen-reader" exclude-result-prefixes="sr">
  <xsl:output method="xml" encoding="UTF-8" omit-xml-declaration="yes" indent="no"
      doctype-public="-//W3C//DTD XHTML 1.0 Strict//EN"
      doctype-system="http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd"/>

  <xsl:param name="lang" select="'en'"/>

  <sr:table>
    <sr:labels lang="en" link="Link" image="Image" image-no-alt="Image without alternative text" image-decorative="Decorative image" abbreviation="Abbreviation" acronym="Acronym" citation="Citation" code="Code" definition="Definition" keystroke="Keystroke" example="Example" variable="Variable" table="Table" caption="Caption" line="Horizontal line"/>
    <sr:labels lang="de" link="Link" image="Bild" image-no-alt="Bild ohne Alternativtext" image-decorative="Dekoratives Bild" abbreviation="Abkürzung" acronym="Akronym" citation="Zitat" code="Code" definition="Definition" keystroke="Tastatureingabe" example="Beispiel" variable="Variable" table="Tabelle" caption="Tabellenüberschrift" line="Horizontale Linie"/>
    <sr:labels lang="fr" link="Lien" image="Image" image-no-alt="Image sans texte alternatif" image-decorative="Image décorative" abbreviation="Abréviation" acronym="Acronyme" citation="Citation" code="Code" definition="Définition" keystroke="Saisie clavier" example="Exemple" variable="Variable" table="Tableau" caption="Légende" line="Ligne horizontale"/>
    <sr:labels lang="it" link="Collegamento" image="Immagine" image-no-alt="Immagine senza testo alternativo" image-decorative="Immagine decorativa" abbreviation="Abbreviazione" acronym="Acronimo" citation="Citazione" code="Codice" definition="Definizione" keystroke="Tasti" example="Esempio" variable="Variabile" table="Tabella" caption="Didascalia" line="Linea orizzontale"/>
    <sr:labels lang="es" link="Enlace" image="Imagen" image-no-alt="Imagen sin texto alternativo" image-decorative="Imagen decorativa" abbreviation="Abreviatura" acronym="Acrónimo" citation="Cita" code="Código" definition="Definición" keystroke="Teclas" example="Ejemplo" variable="Variable" table="Tabla" caption="Título de tabla" line="Línea horizontal"/>
    <sr:labels lang="nl" link="Koppeling" image="Afbeelding" image-no-alt="Afbeelding zonder alternatieve tekst" image-decorative="Decoratieve afbeelding" abbreviation="Afkorting" acronym="Acroniem" citation="Citaat" code="Code" definition="Definitie" keystroke="Toetsen" example="Voorbeeld" variable="Variabele" table="Tabel" caption="Bijschrift" line="Horizontale lijn"/>
    <sr:labels lang="id" link="Tautan" image="Gambar" image-no-alt="Gambar tanpa teks alternatif" image-decorative="Gambar dekoratif" abbreviation="Singkatan" acronym="Akronim" citation="Kutipan" code="Kode" definition="Definisi" keystroke="Tombol" example="Contoh" variable="Variabel" table="Tabel" caption="Keterangan" line="Garis horizontal"/>
    <sr:labels lang="jw" link="Pranala" image="Gambar" image-no-alt="Gambar tanpa teks alternatif" image-decorative="Gambar dekoratif" abbreviation="Cekakan" acronym="Akronim" citation="Kutipan" code="Kode" definition="Definisi" keystroke="Tombol" example="Conto" variable="Variabel" table="Tabel" caption="Katrangan" line="Garis horisontal"/>
    <sr:labels lang="ru" link="Ссылка" image="Изображение" image-no-alt="Изображение без альтернативного текста" image-decorative="Декоративное изображение" abbreviation="Сокращение" acronym="Акроним" citation="Цитата" code="Код" definition="Определение" keystroke="Клавиши" example="Пример" variable="Переменная" table="Таблица" caption="Заголовок таблицы" line="Горизонтальная линия"/>
    <sr:labels lang="uk" link="Посилання" image="Зображення" image-no-alt="Зображення без альтернативного тексту" image-decorative="Декоративне зображення" abbreviation="Скорочення" acronym="Акронім" citation="Цитата" code="Код" definition="Визначення" keystroke="Клавіші" example="Приклад" variable="Змінна" table="Таблиця" caption="Заголовок таблиці" line="Горизонтальна лінія"/>
    <sr:labels lang="el" link="Σύνδεσμος" image="Εικόνα" image-no-alt="Εικόνα χωρίς εναλλακτικό κείμενο" image-decorative="Διακοσμητική εικόνα" abbreviation="Συντομογραφία" acronym="Ακρωνύμιο" citation="Παράθεση" code="Κώδικας" definition="Ορισμός" keystroke="Πλήκτρα" example="Παράδειγμα" variable="Μεταβλητή" table="Πίνακας" caption="Λεζάντα" line="Οριζόντια γραμμή"/>
    <sr:labels lang="he" link="קישור" image="תמונה" image-no-alt="תמונה ללא טקסט חלופי" image-decorative="תמונה דקורטיבית" abbreviation="קיצור" acronym="ראשי תיבות" citation="ציטוט" code="קוד" definition="הגדרה" keystroke="מקשים" example="דוגמה" variable="משתנה" table="טבלה" caption="כיתוב" line="קו אופקי"/>
    <sr:labels lang="cn" link="链接" image="图像" image-no-alt="无替代文本的图像" image-decorative="装饰性图像" abbreviation="缩写" acronym="首字母缩略词" citation="引用" code="代码" definition="定义" keystroke="按键" example="示例" variable="变量" table="表格" caption="标题" line="水平线"/>
    <sr:labels lang="cz" link="Odkaz" image="Obrázek" image-no-alt="Obrázek bez alternativního textu" image-decorative="Dekorativní obrázek" abbreviation="Zkratka" acronym="Akronym" citation="Citace" code="Kód" definition="Definice" keystroke="Klávesy" example="Příklad" variable="Proměnná" table="Tabulka" caption="Popisek" line="Vodorovná čára"/>
    <sr:labels lang="da" link="Link" image="Billede" image-no-alt="Billede uden alternativ tekst" image-decorative="Dekorativt billede" abbreviation="Forkortelse" acronym="Akronym" citation="Citat" code="Kode" definition="Definition" keystroke="Taster" example="Eksempel" variable="Variabel" table="Tabel" caption="Billedtekst" line="Vandret linje"/>
    <sr:labels lang="fi" link="Linkki" image="Kuva" image-no-alt="Kuva ilman vaihtoehtoista tekstiä" image-decorative="Koristekuva" abbreviation="Lyhenne" acronym="Akronyymi" citation="Lainaus" code="Koodi" definition="Määritelmä" keystroke="Näppäimet" example="Esimerkki" variable="Muuttuja" table="Taulukko" caption="Kuvateksti" line="Vaakaviiva"/>
    <sr:labels lang="hu" link="Hivatkozás" image="Kép" image-no-alt="Kép helyettesítő szöveg nélkül" image-decorative="Díszítő kép" abbreviation="Rövidítés" acronym="Betűszó" citation="Idézet" code="Kód" definition="Meghatározás" keystroke="Billentyűk" example="Példa" variable="Változó" table="Táblázat" caption="Felirat" line="Vízszintes vonal"/>
    <sr:labels lang="sh" link="Veza" image="Slika" image-no-alt="Slika bez alternativnog teksta" image-decorative="Ukrasna slika" abbreviation="Skraćenica" acronym="Akronim" citation="Citat" code="Kod" definition="Definicija" keystroke="Tasteri" example="Primer" variable="Promenljiva" table="Tabela" caption="Naslov tabele" line="Horizontalna linija"/>
    <sr:labels lang="sk" link="Odkaz" image="Obrázok" image-no-alt="Obrázok bez alternatívneho textu" image-decorative="Dekoratívny obrázok" abbreviation="Skratka" acronym="Akronym" citation="Citácia" code="Kód" definition="Definícia" keystroke="Klávesy" example="Príklad" variable="Premenná" table="Tabuľka" caption="Popis" line="Vodorovná čiara"/>
    <sr:labels lang="sr" link="Веза" image="Слика" image-no-alt="Слика без алтернативног текста" image-decorative="Украсна слика" abbreviation="Скраћеница" acronym="Акроним" citation="Цитат" code="Код" definition="Дефиниција" keystroke="Тастери" example="Пример" variable="Променљива" table="Табела" caption="Наслов табеле" line="Хоризонтална линија"/>
    <sr:labels lang="sv" link="Länk" image="Bild" image-no-alt="Bild utan alternativ text" image-decorative="Dekorativ bild" abbreviation="Förkortning" acronym="Akronym" citation="Citat" code="Kod" definition="Definition" keystroke="Tangenter" example="Exempel" variable="Variabel" table="Tabell" caption="Bildtext" line="Horisontell linje"/>
  </sr:table>

  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <xsl:variable name="all-labels" select="document('')/*/sr:table/sr:labels"/>
  <xsl:variable name="asked" select="$all-labels[@lang = translate($lang, $upper, $lower)]"/>
  <xsl:variable name="labels" select="$asked | $all-labels[@lang = 'en'][not($asked)]"/>
  <xsl:variable name="skipped" select="' style base title script link meta object '"/>
  <xsl:variable name="announced" select="' abbr acronym cite code dfn kbd samp var '"/>
  <xsl:variable name="kept" select="' h1 h2 h3 h4 h5 h6 ul ol li dl dt dd pre '"/>
  <xsl:variable name="paragraphs" select="' p div address blockquote tr '"/>

  <xsl:template match="/">
    <html xmlns="http://www.w3.org/1999/xhtml" xml:lang="{$lang}" lang="{$lang}">
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=utf-8"/>
        <title>Screen Reader Preview</title>
      </head>
      <body>
        <xsl:apply-templates select="//*[translate(local-name(), $upper, $lower) = 'body']/node()"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="comment() | processing-instruction()"/>

  <!-- "[label: text (detail)]", each part only when it is not blank. -->
  <xsl:template name="announce">
    <xsl:param name="label"/>
    <xsl:param name="text"/>
    <xsl:param name="detail"/>
    <xsl:value-of select="concat('[', $label)"/>
    <xsl:if test="normalize-space($text) != ''">
      <xsl:value-of select="concat(': ', normalize-space($text))"/>
    </xsl:if>
    <xsl:if test="normalize-space($detail) != ''">
      <xsl:value-of select="concat(' (', normalize-space($detail), ')')"/>
    </xsl:if>
    <xsl:text>]</xsl:text>
  </xsl:template>

  <xsl:template match="*">
    <xsl:variable name="name" select="translate(local-name(), $upper, $lower)"/>
    <xsl:choose>
      <xsl:when test="contains($skipped, concat(' ', $name, ' '))"/>
      <xsl:when test="$name = 'a' and @href">
        <xsl:call-template name="announce">
          <xsl:with-param name="label" select="$labels/@link"/>
          <xsl:with-param name="text" select="."/>
          <xsl:with-param name="detail" select="@href"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$name = 'img'">
        <xsl:if test="preceding-sibling::node()[1][self::*]">
          <xsl:text> </xsl:text>
        </xsl:if>
        <xsl:choose>
          <!-- Decorative: an empty alternate text and title given as such, and no long
               description. -->
          <xsl:when test="@alt and @title and normalize-space(concat(@alt, @title, @longdesc)) = ''">
            <xsl:call-template name="announce">
              <xsl:with-param name="label" select="$labels/@image-decorative"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:when test="normalize-space(@alt) = ''">
            <xsl:call-template name="announce">
              <xsl:with-param name="label" select="$labels/@image-no-alt"/>
              <xsl:with-param name="text" select="@src"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="announce">
              <xsl:with-param name="label" select="$labels/@image"/>
              <xsl:with-param name="text" select="@alt"/>
              <xsl:with-param name="detail" select="@title"/>
            </xsl:call-template>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:when>
      <xsl:when test="contains($announced, concat(' ', $name, ' '))">
        <xsl:variable name="key">
          <xsl:choose>
            <xsl:when test="$name = 'abbr'">abbreviation</xsl:when>
            <xsl:when test="$name = 'acronym'">acronym</xsl:when>
            <xsl:when test="$name = 'cite'">citation</xsl:when>
            <xsl:when test="$name = 'code'">code</xsl:when>
            <xsl:when test="$name = 'dfn'">definition</xsl:when>
            <xsl:when test="$name = 'kbd'">keystroke</xsl:when>
            <xsl:when test="$name = 'samp'">example</xsl:when>
            <xsl:otherwise>variable</xsl:otherwise>
          </xsl:choose>
        </xsl:variable>
        <xsl:call-template name="announce">
          <xsl:with-param name="label" select="$labels/@*[local-name() = $key]"/>
          <xsl:with-param name="text" select="."/>
          <xsl:with-param name="detail" select="@title"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$name = 'hr'">
        <p xmlns="http://www.w3.org/1999/xhtml">
          <xsl:call-template name="announce">
            <xsl:with-param name="label" select="$labels/@line"/>
          </xsl:call-template>
        </p>
      </xsl:when>
      <xsl:when test="$name = 'caption'">
        <p xmlns="http://www.w3.org/1999/xhtml">
          <xsl:call-template name="announce">
            <xsl:with-param name="label" select="$labels/@caption"/>
            <xsl:with-param name="text" select="."/>
          </xsl:call-template>
        </p>
      </xsl:when>
      <xsl:when test="$name = 'table'">
        <div xmlns="http://www.w3.org/1999/xhtml">
          <p>
            <xsl:call-template name="announce">
              <xsl:with-param name="label" select="$labels/@table"/>
              <xsl:with-param name="text" select="@summary"/>
            </xsl:call-template>
          </p>
          <xsl:apply-templates select="node()"/>
        </div>
      </xsl:when>
      <xsl:when test="$name = 'td' or $name = 'th'">
        <xsl:apply-templates select="node()"/>
        <xsl:text> </xsl:text>
      </xsl:when>
      <xsl:when test="contains($kept, concat(' ', $name, ' '))">
        <xsl:element name="{$name}" namespace="http://www.w3.org/1999/xhtml">
          <xsl:copy-of select="@dir | @lang | @xml:lang"/>
          <xsl:apply-templates select="node()"/>
        </xsl:element>
      </xsl:when>
      <xsl:when test="contains($paragraphs, concat(' ', $name, ' '))">
        <p xmlns="http://www.w3.org/1999/xhtml">
          <xsl:copy-of select="@dir | @lang | @xml:lang"/>
          <xsl:apply-templates select="node()"/>
        </p>
      </xsl:when>
      <xsl:otherwise>
        <xsl:apply-templates select="node()"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
