<?xml version="1.0" encoding="UTF-8"?>
<!-- The preview: the document as a static XHTML page. Scripts, frames, meta and link elements
     and the event attributes are left out, links lead nowhere, and the page is marked as coming
     from the internet. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:xhtml11="http://www.w3.org/1999/xhtml" exclude-result-prefixes="xhtml11">
  <xsl:output method="xml" encoding="UTF-8" omit-xml-declaration="yes" indent="no"
      doctype-public="-//W3C//DTD XHTML 1.0 Strict//EN"
      doctype-system="http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd"/>

  <xsl:param name="lang" select="'en'"/>
  <xsl:param name="dir" select="'ltr'"/>
  <xsl:param name="css"/>
  <xsl:param name="base"/>
  <xsl:param name="document-id"/>
  <xsl:param name="user-id"/>
  <xsl:param name="session-id"/>
  <xsl:param name="transaction-id"/>
  <xsl:param name="client-id"/>
  <xsl:param name="instance-id"/>
  <xsl:param name="tag-id"/>
  <xsl:param name="zone-id"/>
  <xsl:param name="project-id"/>
  <xsl:param name="area-id"/>
  <xsl:param name="group-id"/>
  <xsl:param name="parent-id"/>
  <xsl:param name="container-id"/>
  <xsl:param name="object-id"/>

  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>
  <xsl:variable name="skipped" select="' script meta link iframe '"/>
  <xsl:variable name="events"
      select="' onclick ondblclick onmousedown onmouseup onmouseover onmousemove onmouseout onkeypress onkeydown onkeyup onload onunload '"/>
  <xsl:variable name="internet" select="'about:internet'"/>

  <xsl:template match="/">
    <xsl:comment>
      <xsl:value-of select="concat(' saved from url=(', format-number(string-length($internet), '0000'), ')', $internet, ' ')"/>
    </xsl:comment>
    <xsl:text>&#10;</xsl:text>
    <xsl:apply-templates select="node()"/>
  </xsl:template>

  <!-- The writer's generator comment and other comments stay out of the page. -->
  <xsl:template match="comment() | processing-instruction()"/>

  <xsl:template match="*">
    <xsl:variable name="name" select="translate(local-name(), $upper, $lower)"/>
    <xsl:choose>
      <xsl:when test="contains($skipped, concat(' ', $name, ' '))"/>
      <xsl:when test="$name = 'a' and @href">
        <xsl:element name="a" namespace="http://www.w3.org/1999/xhtml">
          <xsl:copy-of select="@href | @id | @style | @class"/>
          <xsl:attribute name="onclick">return false;</xsl:attribute>
          <xsl:attribute name="onkeypress">return false;</xsl:attribute>
          <xsl:attribute name="title">
            <xsl:choose>
              <xsl:when test="string(@title) != ''"><xsl:value-of select="@title"/></xsl:when>
              <xsl:otherwise><xsl:value-of select="@href"/></xsl:otherwise>
            </xsl:choose>
          </xsl:attribute>
          <xsl:apply-templates select="node()"/>
        </xsl:element>
      </xsl:when>
      <xsl:when test="$name = 'style'">
        <xsl:element name="style" namespace="http://www.w3.org/1999/xhtml">
          <xsl:apply-templates select="@*"/>
          <xsl:choose>
            <xsl:when test="contains(., '&gt;') and not(contains(., ']]&gt;'))">
              <xsl:text disable-output-escaping="yes">&lt;![CDATA[</xsl:text>
              <xsl:value-of select="." disable-output-escaping="yes"/>
              <xsl:text disable-output-escaping="yes">]]&gt;</xsl:text>
            </xsl:when>
            <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
          </xsl:choose>
        </xsl:element>
      </xsl:when>
      <xsl:otherwise>
        <xsl:element name="{$name}" namespace="http://www.w3.org/1999/xhtml">
          <xsl:if test="$name = 'html'">
            <xsl:attribute name="xml:lang"><xsl:value-of select="$lang"/></xsl:attribute>
            <xsl:attribute name="lang"><xsl:value-of select="$lang"/></xsl:attribute>
            <xsl:attribute name="dir"><xsl:value-of select="$dir"/></xsl:attribute>
          </xsl:if>
          <xsl:apply-templates select="@*"/>
          <xsl:if test="$name = 'head'">
            <meta xmlns="http://www.w3.org/1999/xhtml" http-equiv="Content-Type" content="text/html; charset=utf-8"/>
          </xsl:if>
          <xsl:apply-templates select="node()"/>
        </xsl:element>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="@*">
    <xsl:variable name="name" select="translate(local-name(), $upper, $lower)"/>
    <xsl:if test="not(contains($events, concat(' ', $name, ' '))) and not(starts-with($name, 'xmlns'))">
      <xsl:copy-of select="."/>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
