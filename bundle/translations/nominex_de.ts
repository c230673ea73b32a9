<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>DoubleExtensionsBox</name>
    <message>
        <source>Keep double extensions whole (.tar.gz)</source>
        <translation>Doppelendungen als Ganzes (.tar.gz)</translation>
    </message>
    <message>
        <source>An archive&apos;s .tar.gz, .tar.xz and the like count as one extension, which a new extension or a change of case takes whole</source>
        <translation>Bei einem Archiv zählen .tar.gz, .tar.xz und ähnliche als eine Endung: Eine neue Endung ersetzt sie ganz, eine Änderung der Schreibung gilt für sie ganz</translation>
    </message>
</context>
<context>
    <name>HistoryDialog</name>
    <message>
        <source>Applied</source>
        <translation>Angewendet</translation>
    </message>
    <message>
        <source>Stopped part way</source>
        <translation>Mittendrin angehalten</translation>
    </message>
    <message>
        <source>Partly undone</source>
        <translation>Teilweise rückgängig gemacht</translation>
    </message>
    <message>
        <source>Undone</source>
        <translation>Rückgängig gemacht</translation>
    </message>
    <message>
        <source>Cannot be read</source>
        <translation>Nicht lesbar</translation>
    </message>
    <message>
        <source>Batch</source>
        <translation>Stapel</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>Now at</source>
        <translation>Heißt jetzt</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Undo Batch</source>
        <translation>Stapel rückgängig machen</translation>
    </message>
    <message>
        <source>No batch has been applied yet.</source>
        <translation>Noch wurde kein Stapel angewendet.</translation>
    </message>
    <message>
        <source>Choose a batch to see what undoing it would do.</source>
        <translation>Einen Stapel wählen, um zu sehen, was das Rückgängigmachen bewirken würde.</translation>
    </message>
    <message>
        <source>Batch %1 is undone.</source>
        <translation>Stapel %1 ist rückgängig gemacht.</translation>
    </message>
    <message>
        <source>Undoing batch %1 moves %2 items back; %3 stay where they are.</source>
        <translation>Das Rückgängigmachen von Stapel %1 bringt %2 Einträge zurück; %3 bleiben, wo sie sind.</translation>
    </message>
    <message>
        <source>(gone)</source>
        <translation>(verschwunden)</translation>
    </message>
    <message>
        <source>Goes back</source>
        <translation>Geht zurück</translation>
    </message>
    <message>
        <source>Stays: %1</source>
        <translation>Bleibt: %1</translation>
    </message>
</context>
<context>
    <name>ItemTableModel</name>
    <message>
        <source>Only checked rows are renamed</source>
        <translation>Nur angehakte Zeilen werden umbenannt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Neuer Name</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Refused</source>
        <translation>Abgelehnt</translation>
    </message>
    <message>
        <source>Renamed</source>
        <translation>Umbenannt</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Restored</source>
        <translation>Wiederhergestellt</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Wird geprüft…</translation>
    </message>
    <message>
        <source>Out of date: the new name is being made again</source>
        <translation>Veraltet: Der neue Name wird neu berechnet</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Nominex</source>
        <translation>Nominex</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>The folder whose items are listed; type a path and press Enter, or drop files and folders on the table</source>
        <translation>Der Ordner, dessen Einträge aufgelistet werden; einen Pfad eingeben und Eingabe drücken, oder Dateien und Ordner auf die Tabelle ziehen</translation>
    </message>
    <message>
        <source>Choose a folder, or drop files and folders on the table</source>
        <translation>Einen Ordner wählen, oder Dateien und Ordner auf die Tabelle ziehen</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Wählen…</translation>
    </message>
    <message>
        <source>Choose the folder to rename in</source>
        <translation>Den Ordner wählen, in dem umbenannt wird</translation>
    </message>
    <message>
        <source>Add Files…</source>
        <translation>Dateien hinzufügen…</translation>
    </message>
    <message>
        <source>Add single files to the table</source>
        <translation>Einzelne Dateien zur Tabelle hinzufügen</translation>
    </message>
    <message>
        <source>Subfolders</source>
        <translation>Unterordner</translation>
    </message>
    <message>
        <source>List the items of every subfolder too, at every depth</source>
        <translation>Auch die Einträge aller Unterordner auflisten, in jeder Tiefe</translation>
    </message>
    <message>
        <source>Folders, not files</source>
        <translation>Ordner statt Dateien</translation>
    </message>
    <message>
        <source>Make rows of the folders instead of the files (files then only through a filter)</source>
        <translation>Zeilen aus den Ordnern statt aus den Dateien machen (Dateien dann nur über einen Filter)</translation>
    </message>
    <message>
        <source>Show unmatched</source>
        <translation>Nicht passende zeigen</translation>
    </message>
    <message>
        <source>List files that the filters leave out, unchecked</source>
        <translation>Dateien, die die Filter auslassen, ohne Haken auflisten</translation>
    </message>
    <message>
        <source>Only long names</source>
        <translation>Nur lange Namen</translation>
    </message>
    <message>
        <source>Only files whose names have 32 or more characters (with folder rows)</source>
        <translation>Nur Dateien, deren Namen 32 oder mehr Zeichen haben (mit Ordnerzeilen)</translation>
    </message>
    <message>
        <source>EXIF dates</source>
        <translation>EXIF-Daten</translation>
    </message>
    <message>
        <source>Take a photo&apos;s creation date from its EXIF data</source>
        <translation>Das Aufnahmedatum eines Fotos aus seinen EXIF-Daten nehmen</translation>
    </message>
    <message>
        <source>Hidden items</source>
        <translation>Versteckte Einträge</translation>
    </message>
    <message>
        <source>List hidden items too: names starting with a dot, items flagged invisible</source>
        <translation>Auch versteckte Einträge auflisten: Namen, die mit einem Punkt beginnen, und unsichtbar markierte Einträge</translation>
    </message>
    <message>
        <source>Extensions:</source>
        <translation>Endungen:</translation>
    </message>
    <message>
        <source>Only files with one of these extensions (without the dot, separated by spaces or commas); empty for all</source>
        <translation>Nur Dateien mit einer dieser Endungen (ohne Punkt, durch Leerzeichen oder Kommas getrennt); leer für alle</translation>
    </message>
    <message>
        <source>jpg png …</source>
        <translation>jpg png …</translation>
    </message>
    <message>
        <source>Type codes:</source>
        <translation>Typcodes:</translation>
    </message>
    <message>
        <source>Only files with one of these four-character type codes, separated by spaces or commas; empty for all</source>
        <translation>Nur Dateien mit einem dieser vierstelligen Typcodes, durch Leerzeichen oder Kommas getrennt; leer für alle</translation>
    </message>
    <message>
        <source>TEXT …</source>
        <translation>TEXT …</translation>
    </message>
    <message>
        <source>Include:</source>
        <translation>Einschließen:</translation>
    </message>
    <message>
        <source>Only names that match one of these globs (* ? [a-z], separated by spaces or commas) or the include pattern; empty for all</source>
        <translation>Nur Namen, die zu einem dieser Platzhaltermuster (* ? [a-z], durch Leerzeichen oder Kommas getrennt) oder zum Einschlussmuster passen; leer für alle</translation>
    </message>
    <message>
        <source>*.jpg …</source>
        <translation>*.jpg …</translation>
    </message>
    <message>
        <source>Exclude:</source>
        <translation>Ausschließen:</translation>
    </message>
    <message>
        <source>Leave out names that match one of these globs (separated by spaces or commas) or the exclude pattern</source>
        <translation>Namen auslassen, die zu einem dieser Platzhaltermuster (durch Leerzeichen oder Kommas getrennt) oder zum Ausschlussmuster passen</translation>
    </message>
    <message>
        <source>draft* …</source>
        <translation>entwurf* …</translation>
    </message>
    <message>
        <source>Include pattern:</source>
        <translation>Einschlussmuster:</translation>
    </message>
    <message>
        <source>Only names holding a match of this Perl pattern (or of an include glob); empty for none</source>
        <translation>Nur Namen mit einem Treffer dieses Perl-Musters (oder eines Einschluss-Platzhaltermusters); leer für keines</translation>
    </message>
    <message>
        <source>^IMG_\d+</source>
        <translation>^IMG_\d+</translation>
    </message>
    <message>
        <source>Exclude pattern:</source>
        <translation>Ausschlussmuster:</translation>
    </message>
    <message>
        <source>Leave out names holding a match of this Perl pattern; empty for none</source>
        <translation>Namen mit einem Treffer dieses Perl-Musters auslassen; leer für keines</translation>
    </message>
    <message>
        <source>~$</source>
        <translation>~$</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Groß/klein beachten</translation>
    </message>
    <message>
        <source>The name filters tell upper from lower case</source>
        <translation>Die Namensfilter unterscheiden Groß- und Kleinschreibung</translation>
    </message>
    <message>
        <source>Depth:</source>
        <translation>Tiefe:</translation>
    </message>
    <message>
        <source>Descend this many levels of subfolders at most (0: none), whether Subfolders is checked or not</source>
        <translation>Höchstens so viele Ebenen von Unterordnern durchsuchen (0: keine), ob Unterordner angehakt ist oder nicht</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Subfolder depth</source>
        <translation>Tiefe der Unterordner</translation>
    </message>
    <message>
        <source>Prefix</source>
        <translation>Präfix</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Placeholders: «#» the counter, «ƒ» the folder&apos;s name, «date FORMAT» a date in your own format (%Y year, %m month, %d day, %H hour, %M minute, %S second), and «YYYY-MM-DD», «YY-MM-DD», «MM-DD-YYYY», «MM-DD-YY», «MM-DD», «YYYY-DD-MM», «YY-DD-MM», «DD-MM-YYYY», «DD-MM-YY», «DD-MM». Use the «…» button to insert one at the cursor.</source>
        <translation>Platzhalter: «#» der Zähler, «ƒ» der Name des Ordners, «date FORMAT» ein Datum in eigenem Format (%Y Jahr, %m Monat, %d Tag, %H Stunde, %M Minute, %S Sekunde), sowie «YYYY-MM-DD», «YY-MM-DD», «MM-DD-YYYY», «MM-DD-YY», «MM-DD», «YYYY-DD-MM», «YY-DD-MM», «DD-MM-YYYY», «DD-MM-YY», «DD-MM». Mit der Schaltfläche «…» einen an der Schreibmarke einfügen.</translation>
    </message>
    <message>
        <source>e.g. «date %Y-%m-%d»_«#»_</source>
        <translation>z. B. «date %Y-%m-%d»_«#»_</translation>
    </message>
    <message>
        <source>Prefix text</source>
        <translation>Text des Präfixes</translation>
    </message>
    <message>
        <source>«…»</source>
        <translation>«…»</translation>
    </message>
    <message>
        <source>Insert a placeholder into the prefix at the cursor</source>
        <translation>Einen Platzhalter an der Schreibmarke ins Präfix einfügen</translation>
    </message>
    <message>
        <source>Insert a placeholder into the prefix</source>
        <translation>Einen Platzhalter ins Präfix einfügen</translation>
    </message>
    <message>
        <source>Counter from:</source>
        <translation>Zähler ab:</translation>
    </message>
    <message>
        <source>The first number «#» stands for</source>
        <translation>Die erste Zahl, für die «#» steht</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>Prefix counter start</source>
        <translation>Anfang des Präfix-Zählers</translation>
    </message>
    <message>
        <source>step:</source>
        <translation>Schritt:</translation>
    </message>
    <message>
        <source>How much the counter grows from one row to the next (may be negative)</source>
        <translation>Um wie viel der Zähler von einer Zeile zur nächsten wächst (auch negativ)</translation>
    </message>
    <message>
        <source>Prefix counter step</source>
        <translation>Schritt des Präfix-Zählers</translation>
    </message>
    <message>
        <source>Leading zeros, at least</source>
        <translation>Führende Nullen, mindestens</translation>
    </message>
    <message>
        <source>Pad the counter with zeros to as many digits as the row count has, and at least this many</source>
        <translation>Den Zähler mit Nullen auf so viele Stellen auffüllen, wie die Zeilenzahl hat, und mindestens auf so viele</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Minimum number of digits of the counter</source>
        <translation>Mindestzahl der Stellen des Zählers</translation>
    </message>
    <message>
        <source>Least digits of the prefix counter</source>
        <translation>Mindeststellen des Präfix-Zählers</translation>
    </message>
    <message>
        <source>Dates from:</source>
        <translation>Datum aus:</translation>
    </message>
    <message>
        <source>Which date the date placeholders of the prefix show</source>
        <translation>Welches Datum die Datumsplatzhalter des Präfixes zeigen</translation>
    </message>
    <message>
        <source>Dates of the prefix from</source>
        <translation>Datum des Präfixes aus</translation>
    </message>
    <message>
        <source>Current date and time</source>
        <translation>Aktuelles Datum und Uhrzeit</translation>
    </message>
    <message>
        <source>Date created</source>
        <translation>Erstellungsdatum</translation>
    </message>
    <message>
        <source>Date modified</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>Original name</source>
        <translation>Ursprünglicher Name</translation>
    </message>
    <message>
        <source>Keep the original name</source>
        <translation>Ursprünglichen Namen behalten</translation>
    </message>
    <message>
        <source>Put the old name (without its extension) between prefix and suffix</source>
        <translation>Den alten Namen (ohne Endung) zwischen Präfix und Suffix setzen</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Text (or Perl pattern) to find in the old name</source>
        <translation>Text (oder Perl-Muster), der im alten Namen gesucht wird</translation>
    </message>
    <message>
        <source>text to find</source>
        <translation>Suchtext</translation>
    </message>
    <message>
        <source>Replace:</source>
        <translation>Ersetzen:</translation>
    </message>
    <message>
        <source>What to put in its place; with a pattern, $1, $2 … refer to its groups</source>
        <translation>Was an seine Stelle kommt; bei einem Muster verweisen $1, $2 … auf seine Gruppen</translation>
    </message>
    <message>
        <source>replacement</source>
        <translation>Ersatz</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Find the text exactly as typed</source>
        <translation>Den Text genau wie eingegeben suchen</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Find a Perl regular expression</source>
        <translation>Einen regulären Ausdruck von Perl suchen</translation>
    </message>
    <message>
        <source>A pattern search ignores case unless this is on</source>
        <translation>Eine Mustersuche ignoriert Groß- und Kleinschreibung, wenn dies nicht an ist</translation>
    </message>
    <message>
        <source>Trim:</source>
        <translation>Kürzen:</translation>
    </message>
    <message>
        <source>Characters to cut from the old name</source>
        <translation>Zeichen, die vom alten Namen abgeschnitten werden</translation>
    </message>
    <message>
        <source>Characters to cut from the start of the old name</source>
        <translation>Zeichen, die am Anfang des alten Namens abgeschnitten werden</translation>
    </message>
    <message>
        <source>Characters to trim from the start</source>
        <translation>Am Anfang zu kürzende Zeichen</translation>
    </message>
    <message>
        <source>from start,</source>
        <translation>vorn,</translation>
    </message>
    <message>
        <source>Characters to cut from the end of the old name; a negative number keeps only that many at the end</source>
        <translation>Zeichen, die am Ende des alten Namens abgeschnitten werden; eine negative Zahl behält nur so viele am Ende</translation>
    </message>
    <message>
        <source>Characters to trim from the end</source>
        <translation>Am Ende zu kürzende Zeichen</translation>
    </message>
    <message>
        <source>from end</source>
        <translation>hinten</translation>
    </message>
    <message>
        <source>Change case:</source>
        <translation>Schreibung ändern:</translation>
    </message>
    <message>
        <source>Change the case of the old name</source>
        <translation>Die Groß- und Kleinschreibung des alten Namens ändern</translation>
    </message>
    <message>
        <source>The case the old name gets</source>
        <translation>Die Schreibung, die der alte Name bekommt</translation>
    </message>
    <message>
        <source>Case of the name</source>
        <translation>Schreibung des Namens</translation>
    </message>
    <message>
        <source>UPPERCASE</source>
        <translation>GROSSBUCHSTABEN</translation>
    </message>
    <message>
        <source>lowercase</source>
        <translation>kleinbuchstaben</translation>
    </message>
    <message>
        <source>Title Case</source>
        <translation>Wörter Groß</translation>
    </message>
    <message>
        <source>Sentence case</source>
        <translation>Satzanfang groß</translation>
    </message>
    <message>
        <source>Remove accents</source>
        <translation>Akzente entfernen</translation>
    </message>
    <message>
        <source>Take diacritical marks off letters: é becomes e</source>
        <translation>Diakritische Zeichen von Buchstaben entfernen: aus é wird e</translation>
    </message>
    <message>
        <source>Plain ASCII letters</source>
        <translation>Nur ASCII-Buchstaben</translation>
    </message>
    <message>
        <source>Spell the name in plain ASCII after its change of case: Ørsted Straße Æsir becomes Orsted Strasse AEsir, Москва becomes Moskva</source>
        <translation>Den Namen nach der Änderung der Schreibung in reinem ASCII schreiben: aus Ørsted Straße Æsir wird Orsted Strasse AEsir, aus Москва wird Moskva</translation>
    </message>
    <message>
        <source>Suffix</source>
        <translation>Suffix</translation>
    </message>
    <message>
        <source>Suffix text</source>
        <translation>Text des Suffixes</translation>
    </message>
    <message>
        <source>Insert a placeholder into the suffix at the cursor</source>
        <translation>Einen Platzhalter an der Schreibmarke ins Suffix einfügen</translation>
    </message>
    <message>
        <source>Insert a placeholder into the suffix</source>
        <translation>Einen Platzhalter ins Suffix einfügen</translation>
    </message>
    <message>
        <source>Suffix counter start</source>
        <translation>Anfang des Suffix-Zählers</translation>
    </message>
    <message>
        <source>Suffix counter step</source>
        <translation>Schritt des Suffix-Zählers</translation>
    </message>
    <message>
        <source>Least digits of the suffix counter</source>
        <translation>Mindeststellen des Suffix-Zählers</translation>
    </message>
    <message>
        <source>Which date the date placeholders of the suffix show</source>
        <translation>Welches Datum die Datumsplatzhalter des Suffixes zeigen</translation>
    </message>
    <message>
        <source>Dates of the suffix from</source>
        <translation>Datum des Suffixes aus</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Endung</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Behalten</translation>
    </message>
    <message>
        <source>Keep each item&apos;s extension</source>
        <translation>Die Endung jedes Eintrags behalten</translation>
    </message>
    <message>
        <source>New:</source>
        <translation>Neu:</translation>
    </message>
    <message>
        <source>Give every item this extension; leave it empty to remove extensions</source>
        <translation>Jedem Eintrag diese Endung geben; leer lassen, um Endungen zu entfernen</translation>
    </message>
    <message>
        <source>The new extension, with or without the dot</source>
        <translation>Die neue Endung, mit oder ohne Punkt</translation>
    </message>
    <message>
        <source>e.g. jpg</source>
        <translation>z. B. jpg</translation>
    </message>
    <message>
        <source>New extension</source>
        <translation>Neue Endung</translation>
    </message>
    <message>
        <source>Choose:</source>
        <translation>Auswahl:</translation>
    </message>
    <message>
        <source>Give every item an extension from the list</source>
        <translation>Jedem Eintrag eine Endung aus der Liste geben</translation>
    </message>
    <message>
        <source>The new extension</source>
        <translation>Die neue Endung</translation>
    </message>
    <message>
        <source>Extension from the list</source>
        <translation>Endung aus der Liste</translation>
    </message>
    <message>
        <source>Case:</source>
        <translation>Schreibung:</translation>
    </message>
    <message>
        <source>Change the case of each extension</source>
        <translation>Die Groß- und Kleinschreibung jeder Endung ändern</translation>
    </message>
    <message>
        <source>The case each extension gets</source>
        <translation>Die Schreibung, die jede Endung bekommt</translation>
    </message>
    <message>
        <source>Case of the extension</source>
        <translation>Schreibung der Endung</translation>
    </message>
    <message>
        <source>Steps on the old name, in order, after its search and replace</source>
        <translation>Schritte am alten Namen, der Reihe nach, nach Suchen und Ersetzen</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>Vorschau:</translation>
    </message>
    <message>
        <source>The first row&apos;s new name under the current rules</source>
        <translation>Der neue Name der ersten Zeile nach den aktuellen Regeln</translation>
    </message>
    <message>
        <source>Preview of the new name</source>
        <translation>Vorschau des neuen Namens</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Laufend</translation>
    </message>
    <message>
        <source>Refresh the preview as you type</source>
        <translation>Die Vorschau beim Tippen auffrischen</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Refresh the preview now</source>
        <translation>Die Vorschau jetzt auffrischen</translation>
    </message>
    <message>
        <source>Drag rows to change their order; click a column title to sort by it. Drop files and folders here to add them.</source>
        <translation>Zeilen ziehen, um ihre Reihenfolge zu ändern; auf einen Spaltentitel klicken, um danach zu sortieren. Dateien und Ordner hierher ziehen, um sie hinzuzufügen.</translation>
    </message>
    <message>
        <source>Items to rename</source>
        <translation>Umzubenennende Einträge</translation>
    </message>
    <message>
        <source>Unchecked rows count</source>
        <translation>Zeilen ohne Haken zählen</translation>
    </message>
    <message>
        <source>Rows left unchecked still advance the counters, so numbers keep their places</source>
        <translation>Zeilen ohne Haken erhöhen die Zähler trotzdem, sodass Nummern ihren Platz behalten</translation>
    </message>
    <message>
        <source>Count per folder</source>
        <translation>Je Ordner zählen</translation>
    </message>
    <message>
        <source>The counters start again in each folder, padded to the width of that folder&apos;s row count</source>
        <translation>Die Zähler beginnen in jedem Ordner neu, aufgefüllt auf die Breite der Zeilenzahl dieses Ordners</translation>
    </message>
    <message>
        <source>Skip taken numbers</source>
        <translation>Vergebene Nummern überspringen</translation>
    </message>
    <message>
        <source>A counter passes over a number whose name an item that is not renamed already holds</source>
        <translation>Ein Zähler überspringt eine Nummer, deren Namen schon ein Eintrag trägt, der nicht umbenannt wird</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Put back the names the last rename changed</source>
        <translation>Die Namen zurücksetzen, die die letzte Umbenennung geändert hat</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Compute the new name of every checked row</source>
        <translation>Den neuen Namen jeder angehakten Zeile berechnen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Rename the checked rows on disk, as the table shows</source>
        <translation>Die angehakten Zeilen auf dem Datenträger umbenennen, wie die Tabelle zeigt</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Stop the listing or naming in progress</source>
        <translation>Das laufende Auflisten oder Benennen anhalten</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>&amp;Choose Folder…</source>
        <translation>Ordner &amp;wählen…</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Add Files…</source>
        <translation>Dateien &amp;hinzufügen…</translation>
    </message>
    <message>
        <source>Ctrl+Shift+O</source>
        <translation>Ctrl+Shift+O</translation>
    </message>
    <message>
        <source>Re&amp;load</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>List the folder again</source>
        <translation>Den Ordner neu auflisten</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>&amp;Update New Names</source>
        <translation>Neue Namen &amp;aktualisieren</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>U&amp;ndo Last Rename</source>
        <translation>&amp;Letzte Umbenennung rückgängig</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Z</source>
        <translation>Ctrl+Shift+Z</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>An&amp;halten</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Reset &amp;Rules</source>
        <translation>&amp;Regeln zurücksetzen</translation>
    </message>
    <message>
        <source>Put every rule back to its default</source>
        <translation>Jede Regel auf ihre Voreinstellung zurücksetzen</translation>
    </message>
</context>
<context>
    <name>MakeFoldersBox</name>
    <message>
        <source>Make folders from /</source>
        <translation>Ordner aus / anlegen</translation>
    </message>
    <message>
        <source>A &quot;/&quot; in a new name moves the item into that subfolder of its own folder, made as needed; undo removes the folders again</source>
        <translation>Ein „/“ in einem neuen Namen verschiebt den Eintrag in diesen Unterordner seines eigenen Ordners, der bei Bedarf angelegt wird; Rückgängigmachen entfernt die Ordner wieder</translation>
    </message>
</context>
<context>
    <name>MatchChoiceBox</name>
    <message>
        <source>All matches</source>
        <translation>Alle Treffer</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Erste</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Letzte</translation>
    </message>
    <message>
        <source>Only the</source>
        <translation>Nur Treffer</translation>
    </message>
    <message>
        <source>Which matches the search replaces</source>
        <translation>Welche Treffer die Suche ersetzt</translation>
    </message>
    <message>
        <source>How many matches, or which one (-1: the last)</source>
        <translation>Wie viele Treffer oder welcher (-1: der letzte)</translation>
    </message>
    <message>
        <source>Matches to replace</source>
        <translation>Zu ersetzende Treffer</translation>
    </message>
    <message>
        <source>Count of matches</source>
        <translation>Anzahl der Treffer</translation>
    </message>
</context>
<context>
    <name>OrderControls</name>
    <message>
        <source>Files and folders</source>
        <translation>Dateien und Ordner</translation>
    </message>
    <message>
        <source>Make rows of the files and of the folders, in one batch</source>
        <translation>Zeilen aus den Dateien und aus den Ordnern machen, in einem Stapel</translation>
    </message>
    <message>
        <source>Sort within folders</source>
        <translation>Je Ordner sortieren</translation>
    </message>
    <message>
        <source>A sort orders each folder&apos;s rows among themselves; the folders stay in the order of the listing</source>
        <translation>Eine Sortierung ordnet die Zeilen jedes Ordners unter sich; die Ordner bleiben in der Reihenfolge der Auflistung</translation>
    </message>
    <message>
        <source>Companion files as one</source>
        <translation>Begleitdateien gemeinsam</translation>
    </message>
    <message>
        <source>Files of one folder that share the name before the extension (IMG_1.CR2, IMG_1.JPG, IMG_1.xmp) take one counter value and one new name, each keeping its extension; they are renamed together or not at all</source>
        <translation>Dateien eines Ordners mit demselben Namen vor der Endung (IMG_1.CR2, IMG_1.JPG, IMG_1.xmp) bekommen einen Zählerwert und einen neuen Namen, jede behält ihre Endung; sie werden zusammen umbenannt oder gar nicht</translation>
    </message>
    <message>
        <source>&amp;Sort</source>
        <translation>&amp;Sortieren</translation>
    </message>
    <message>
        <source>By Time Last Read</source>
        <translation>Nach letztem Zugriff</translation>
    </message>
    <message>
        <source>By Time Last Changed</source>
        <translation>Nach letzter Statusänderung</translation>
    </message>
    <message>
        <source>By Metadata Tag…</source>
        <translation>Nach Metadaten-Feld…</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Absteigend</translation>
    </message>
    <message>
        <source>Sort by Metadata Tag</source>
        <translation>Nach Metadaten-Feld sortieren</translation>
    </message>
    <message>
        <source>Tag (such as Model, ISO or Artist):</source>
        <translation>Feld (etwa Model, ISO oder Artist):</translation>
    </message>
</context>
<context>
    <name>PlaceholderMenu</name>
    <message>
        <source>Camera make</source>
        <translation>Kamerahersteller</translation>
    </message>
    <message>
        <source>Camera model</source>
        <translation>Kameramodell</translation>
    </message>
    <message>
        <source>Lens</source>
        <translation>Objektiv</translation>
    </message>
    <message>
        <source>ISO speed</source>
        <translation>ISO-Empfindlichkeit</translation>
    </message>
    <message>
        <source>Image width</source>
        <translation>Bildbreite</translation>
    </message>
    <message>
        <source>Image height</source>
        <translation>Bildhöhe</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Titelnummer</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Zähler</translation>
    </message>
    <message>
        <source>Folder name</source>
        <translation>Ordnername</translation>
    </message>
    <message>
        <source>File metadata</source>
        <translation>Metadaten der Datei</translation>
    </message>
</context>
<context>
    <name>PresetMenu</name>
    <message>
        <source>&amp;Presets</source>
        <translation>&amp;Vorlagen</translation>
    </message>
    <message>
        <source>Save Rules As…</source>
        <translation>Regeln speichern unter…</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Save Rules As Preset</source>
        <translation>Regeln als Vorlage speichern</translation>
    </message>
    <message>
        <source>Preset name:</source>
        <translation>Name der Vorlage:</translation>
    </message>
    <message>
        <source>No preset used yet</source>
        <translation>Noch keine Vorlage verwendet</translation>
    </message>
    <message>
        <source>Last used: %1</source>
        <translation>Zuletzt verwendet: %1</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorlagen</translation>
    </message>
</context>
<context>
    <name>Reason</name>
    <message>
        <source>The new name is empty.</source>
        <translation>Der neue Name ist leer.</translation>
    </message>
    <message>
        <source>&quot;.&quot; and &quot;..&quot; cannot be names: they stand for the folder and its parent.</source>
        <translation>„.“ und „..“ können keine Namen sein: Sie stehen für den Ordner und seinen übergeordneten Ordner.</translation>
    </message>
    <message>
        <source>The new name contains &quot;/&quot;, which would move the item into another folder.</source>
        <translation>Der neue Name enthält „/“, was den Eintrag in einen anderen Ordner verschieben würde.</translation>
    </message>
    <message>
        <source>The new name contains a NUL character, which no file name can hold.</source>
        <translation>Der neue Name enthält ein NUL-Zeichen, das kein Dateiname enthalten kann.</translation>
    </message>
    <message>
        <source>The new name contains a lone surrogate or escaped bytes that no file name can hold as shown.</source>
        <translation>Der neue Name enthält ein einzelnes Surrogat oder maskierte Bytes, die kein Dateiname so enthalten kann, wie sie gezeigt werden.</translation>
    </message>
    <message>
        <source>The new name is longer than 255 bytes, the most a file name can take.</source>
        <translation>Der neue Name ist länger als 255 Bytes, das Höchstmaß eines Dateinamens.</translation>
    </message>
    <message>
        <source>The new name starts with &quot;.&quot;, which would hide the item; its old name did not.</source>
        <translation>Der neue Name beginnt mit „.“, was den Eintrag verstecken würde; sein alter Name tat das nicht.</translation>
    </message>
    <message>
        <source>The item is not there: %1.</source>
        <translation>Der Eintrag ist nicht da: %1.</translation>
    </message>
    <message>
        <source>The folder holds the journals undo needs (&quot;%1&quot;): it stays where it is.</source>
        <translation>Der Ordner enthält die Protokolle, die das Rückgängigmachen braucht („%1“): Er bleibt, wo er ist.</translation>
    </message>
    <message>
        <source>The item is in the folder of the journals undo needs (&quot;%1&quot;).</source>
        <translation>Der Eintrag liegt im Ordner der Protokolle, die das Rückgängigmachen braucht („%1“).</translation>
    </message>
    <message>
        <source>Another row already renames this item.</source>
        <translation>Eine andere Zeile benennt diesen Eintrag schon um.</translation>
    </message>
    <message>
        <source>Another row already gives an item the name &quot;%1&quot;.</source>
        <translation>Eine andere Zeile gibt schon einem Eintrag den Namen „%1“.</translation>
    </message>
    <message>
        <source>An item named &quot;%1&quot; is already there and is not renamed away.</source>
        <translation>Ein Eintrag namens „%1“ ist schon da und wird nicht wegbenannt.</translation>
    </message>
    <message>
        <source>The item was replaced by another one after the plan was made.</source>
        <translation>Der Eintrag wurde nach dem Erstellen des Plans durch einen anderen ersetzt.</translation>
    </message>
    <message>
        <source>The system could not move the item: %1.</source>
        <translation>Das System konnte den Eintrag nicht verschieben: %1.</translation>
    </message>
    <message>
        <source>Not renamed: the journal could not be written.</source>
        <translation>Nicht umbenannt: Das Protokoll konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Not renamed: the batch stopped, as its journal could not record the move.</source>
        <translation>Nicht umbenannt: Der Stapel hielt an, weil sein Protokoll die Verschiebung nicht festhalten konnte.</translation>
    </message>
    <message>
        <source>Moved back to its old name: &quot;%1&quot; could not take its new name, and the names it takes part in go round in a circle.</source>
        <translation>Auf den alten Namen zurückgesetzt: „%1“ konnte seinen neuen Namen nicht bekommen, und die Namen, an denen er beteiligt ist, bilden einen Kreis.</translation>
    </message>
    <message>
        <source>The item is left at its temporary name &quot;%1&quot;: %2</source>
        <translation>Der Eintrag bleibt bei seinem vorläufigen Namen „%1“: %2</translation>
    </message>
    <message>
        <source>The item is at none of the names the batch gave it.</source>
        <translation>Der Eintrag trägt keinen der Namen, die der Stapel ihm gab.</translation>
    </message>
    <message>
        <source>The journal has no record of this move, so it is not taken back.</source>
        <translation>Das Protokoll hat keinen Eintrag dieser Verschiebung, daher wird sie nicht zurückgenommen.</translation>
    </message>
    <message>
        <source>The file has no metadata tag &quot;%1&quot;, which the new name needs; it keeps its name.</source>
        <translation>Die Datei hat kein Metadaten-Feld „%1“, das der neue Name braucht; sie behält ihren Namen.</translation>
    </message>
    <message>
        <source>The new name starts with &quot;/&quot;: an item is only moved into folders inside its own.</source>
        <translation>Der neue Name beginnt mit „/“: Ein Eintrag wird nur in Ordner innerhalb seines eigenen verschoben.</translation>
    </message>
    <message>
        <source>The new name has an empty part, between two &quot;/&quot; or after the last one.</source>
        <translation>Der neue Name hat einen leeren Teil, zwischen zwei „/“ oder nach dem letzten.</translation>
    </message>
    <message>
        <source>&quot;.&quot; and &quot;..&quot; cannot be folders of a new name: an item is only moved into folders inside its own.</source>
        <translation>„.“ und „..“ können keine Ordner eines neuen Namens sein: Ein Eintrag wird nur in Ordner innerhalb seines eigenen verschoben.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; of the new name is longer than 255 bytes, the most a name can take.</source>
        <translation>Der Ordner „%1“ des neuen Namens ist länger als 255 Bytes, das Höchstmaß eines Namens.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; of the new name starts with &quot;.&quot;, which would hide the item.</source>
        <translation>Der Ordner „%1“ des neuen Namens beginnt mit „.“, was den Eintrag verstecken würde.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is already there and is not a folder, so the item cannot move into it.</source>
        <translation>„%1“ ist schon da und ist kein Ordner, daher kann der Eintrag nicht hineinverschoben werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a symbolic link: an item is never moved through a link, which could lead out of its folder.</source>
        <translation>„%1“ ist eine symbolische Verknüpfung: Ein Eintrag wird nie durch eine Verknüpfung verschoben, die aus seinem Ordner hinausführen könnte.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; of the new name is an item this batch renames, or a name it gives another item.</source>
        <translation>Der Ordner „%1“ des neuen Namens ist ein Eintrag, den dieser Stapel umbenennt, oder ein Name, den er einem anderen Eintrag gibt.</translation>
    </message>
    <message>
        <source>The batch made this folder, but it is kept: %1.</source>
        <translation>Der Stapel hat diesen Ordner angelegt, aber er bleibt erhalten: %1.</translation>
    </message>
    <message>
        <source>Its companion file &quot;%1&quot; cannot be renamed, and the files of one name are renamed together or not at all.</source>
        <translation>Seine Begleitdatei „%1“ kann nicht umbenannt werden, und die Dateien eines Namens werden zusammen umbenannt oder gar nicht.</translation>
    </message>
</context>
<context>
    <name>StepListEditor</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>Find or position</source>
        <translation>Suche/Position</translation>
    </message>
    <message>
        <source>Replace, text or count</source>
        <translation>Text/Anzahl</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Groß/klein</translation>
    </message>
    <message>
        <source>After this step</source>
        <translation>Nach diesem Schritt</translation>
    </message>
    <message>
        <source>Steps on the old name</source>
        <translation>Schritte am alten Namen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Step %1: %2</source>
        <translation>Schritt %1: %2</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Treffer</translation>
    </message>
</context>
<context>
    <name>WindowKeyboard</name>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>WindowScriptLayer</name>
    <message>
        <source>a script step failed (%1); its text was kept</source>
        <translation>ein Skriptschritt schlug fehl (%1); sein Text blieb erhalten</translation>
    </message>
    <message>
        <source>Listing…</source>
        <translation>Auflisten…</translation>
    </message>
    <message>
        <source>Computing new names</source>
        <translation>Neue Namen werden berechnet</translation>
    </message>
    <message>
        <source>Renaming</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Undoing the last rename</source>
        <translation>Letzte Umbenennung wird rückgängig gemacht</translation>
    </message>
    <message>
        <source>from “%1”</source>
        <translation>aus „%1“</translation>
    </message>
    <message>
        <source>Choose a Folder</source>
        <translation>Einen Ordner wählen</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>Items listed: %1</source>
        <translation>Aufgelistete Einträge: %1</translation>
    </message>
    <message>
        <source>Items added: %1</source>
        <translation>Hinzugefügte Einträge: %1</translation>
    </message>
    <message>
        <source>Listing failed</source>
        <translation>Auflisten fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1; the table is as it was.</source>
        <translation>%1; die Tabelle ist unverändert.</translation>
    </message>
    <message>
        <source>Listing stopped</source>
        <translation>Auflisten angehalten</translation>
    </message>
    <message>
        <source>The table is as it was.</source>
        <translation>Die Tabelle ist unverändert.</translation>
    </message>
    <message>
        <source>Update stopped</source>
        <translation>Aktualisieren angehalten</translation>
    </message>
    <message>
        <source>The new names are as they were.</source>
        <translation>Die neuen Namen sind unverändert.</translation>
    </message>
    <message>
        <source>Items to rename: %1</source>
        <translation>Umzubenennende Einträge: %1</translation>
    </message>
    <message>
        <source>Refused: %1, see the Status column</source>
        <translation>Abgelehnt: %1, siehe Spalte Status</translation>
    </message>
    <message>
        <source>No new names</source>
        <translation>Keine neuen Namen</translation>
    </message>
    <message>
        <source>The rename stopped</source>
        <translation>Die Umbenennung hielt an</translation>
    </message>
    <message>
        <source>Nothing was renamed</source>
        <translation>Nichts wurde umbenannt</translation>
    </message>
    <message>
        <source>Items renamed: %1</source>
        <translation>Umbenannte Einträge: %1</translation>
    </message>
    <message>
        <source>Not renamed: %1, see the Status column</source>
        <translation>Nicht umbenannt: %1, siehe Spalte Status</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nichts rückgängig zu machen</translation>
    </message>
    <message>
        <source>Nothing was undone</source>
        <translation>Nichts wurde rückgängig gemacht</translation>
    </message>
    <message>
        <source>Items restored: %1</source>
        <translation>Wiederhergestellte Einträge: %1</translation>
    </message>
    <message>
        <source>Some items could not be restored</source>
        <translation>Einige Einträge konnten nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <source>“%1” does not exist</source>
        <translation>„%1“ existiert nicht</translation>
    </message>
    <message>
        <source>the folder “%1” cannot be read</source>
        <translation>der Ordner „%1“ kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Listing… %1 items found</source>
        <translation>Auflisten… %1 Einträge gefunden</translation>
    </message>
    <message>
        <source>A placeholder cannot be filled in: see the marked field.</source>
        <translation>Ein Platzhalter kann nicht ausgefüllt werden: siehe das markierte Feld.</translation>
    </message>
    <message>
        <source>Undoing batch %1</source>
        <translation>Stapel %1 wird rückgängig gemacht</translation>
    </message>
    <message>
        <source>Batch %1</source>
        <translation>Stapel %1</translation>
    </message>
    <message>
        <source>%1: not restored: %2</source>
        <translation>%1: nicht wiederhergestellt: %2</translation>
    </message>
    <message>
        <source>Folders the rename made are kept, as they are not empty: %1</source>
        <translation>Von der Umbenennung angelegte Ordner bleiben erhalten, da sie nicht leer sind: %1</translation>
    </message>
    <message>
        <source>Not sorted</source>
        <translation>Nicht sortiert</translation>
    </message>
    <message>
        <source>Sorting…</source>
        <translation>Sortieren…</translation>
    </message>
    <message>
        <source>Sorting stopped</source>
        <translation>Sortieren angehalten</translation>
    </message>
    <message>
        <source>Items sorted: %1</source>
        <translation>Sortierte Einträge: %1</translation>
    </message>
    <message>
        <source>History…</source>
        <translation>Verlauf…</translation>
    </message>
    <message>
        <source>Undo batch %1, renamed in this window at %2</source>
        <translation>Stapel %1 rückgängig machen, in diesem Fenster um %2 umbenannt</translation>
    </message>
    <message>
        <source>Nothing renamed in this window is left to undo</source>
        <translation>In diesem Fenster ist nichts Umbenanntes mehr rückgängig zu machen</translation>
    </message>
    <message>
        <source>The new names are out of date</source>
        <translation>Die neuen Namen sind veraltet</translation>
    </message>
    <message>
        <source>Update makes them again.</source>
        <translation>„Aktualisieren“ berechnet sie neu.</translation>
    </message>
    <message>
        <source>The search pattern cannot be used: see the marked field.</source>
        <translation>Das Suchmuster ist nicht verwendbar: siehe das markierte Feld.</translation>
    </message>
</context>
</TS>
