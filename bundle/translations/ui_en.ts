<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ui</name>
    <message>
        <source>«YYYY-MM-DD»</source>
        <translation>«YYYY-MM-DD»</translation>
    </message>
    <message>
        <source>«YY-MM-DD»</source>
        <translation>«YY-MM-DD»</translation>
    </message>
    <message>
        <source>«MM-DD-YYYY»</source>
        <translation>«MM-DD-YYYY»</translation>
    </message>
    <message>
        <source>«MM-DD-YY»</source>
        <translation>«MM-DD-YY»</translation>
    </message>
    <message>
        <source>«MM-DD»</source>
        <translation>«MM-DD»</translation>
    </message>
    <message>
        <source>«YYYY-DD-MM»</source>
        <translation>«YYYY-DD-MM»</translation>
    </message>
    <message>
        <source>«YY-DD-MM»</source>
        <translation>«YY-DD-MM»</translation>
    </message>
    <message>
        <source>«DD-MM-YYYY»</source>
        <translation>«DD-MM-YYYY»</translation>
    </message>
    <message>
        <source>«DD-MM-YY»</source>
        <translation>«DD-MM-YY»</translation>
    </message>
    <message>
        <source>«DD-MM»</source>
        <translation>«DD-MM»</translation>
    </message>
    <message>
        <source>sentenceEndings</source>
        <translation>. ! ?</translation>
    </message>
    <message>
        <source>sample_original_name</source>
        <translation>Holiday Photo.JPG</translation>
    </message>
</context>
</TS>
