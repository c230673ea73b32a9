<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ui</name>
    <message>
        <source>«YYYY-MM-DD»</source>
        <translation>«ÅÅÅÅ-MM-DD»</translation>
    </message>
</context>
</TS>
