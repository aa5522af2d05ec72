<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CAPListDlg</name>
    <message>
        <source>Reading the Wi-Fi networks failed.</source>
        <translation>Die WLAN-Netzwerke konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The player reports no Wi-Fi networks.</source>
        <translation>Der Player meldet keine WLAN-Netzwerke.</translation>
    </message>
</context>
<context>
    <name>CAPSettingDlg</name>
    <message>
        <source>The ESSID %1.</source>
        <translation>Die ESSID %1.</translation>
    </message>
    <message>
        <source>Connecting to &apos;%1&apos; failed.</source>
        <translation>Die Verbindung mit &apos;%1&apos; ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The ESSID is empty.</source>
        <translation>Die ESSID ist leer.</translation>
    </message>
    <message>
        <source>The encryption is not chosen.</source>
        <translation>Es ist keine Verschlüsselung gewählt.</translation>
    </message>
    <message>
        <source>The password is empty: type one, or untick &quot;input password&quot; to connect with the one the player keeps.</source>
        <translation>Das Passwort ist leer: Geben Sie eines ein, oder entfernen Sie das Häkchen bei „Passwort eingeben“, um mit dem Passwort zu verbinden, das der Player gespeichert hat.</translation>
    </message>
    <message>
        <source>The password is empty: &apos;%1&apos; uses %2, which needs one.</source>
        <translation>Das Passwort ist leer: &apos;%1&apos; verwendet %2, das ein Passwort erfordert.</translation>
    </message>
    <message>
        <source>The player refused the password for &apos;%1&apos;.</source>
        <translation>Der Player hat das Passwort für &apos;%1&apos; abgelehnt.</translation>
    </message>
    <message>
        <source>The player could not join &apos;%1&apos; with the password it keeps.</source>
        <translation>Der Player konnte sich mit seinem gespeicherten Passwort nicht mit &apos;%1&apos; verbinden.</translation>
    </message>
    <message>
        <source>The player refused to join &apos;%1&apos;.</source>
        <translation>Der Player hat die Verbindung mit &apos;%1&apos; abgelehnt.</translation>
    </message>
    <message>
        <source>If you remove &apos;%1&apos;, you must be reset the device.
Really, do you want to reset?</source>
        <translation>Wenn Sie &apos;%1&apos; entfernen, muss das Gerät zurückgesetzt werden.
Möchten Sie es wirklich zurücksetzen?</translation>
    </message>
    <message>
        <source>Do you want to remove &apos;%1&apos;?</source>
        <translation>Möchten Sie &apos;%1&apos; entfernen?</translation>
    </message>
    <message>
        <source>Removing &apos;%1&apos; failed.</source>
        <translation>&apos;%1&apos; konnte nicht entfernt werden.</translation>
    </message>
    <message>
        <source>The player refused to remove &apos;%1&apos;.</source>
        <translation>Der Player hat das Entfernen von &apos;%1&apos; abgelehnt.</translation>
    </message>
    <message>
        <source>The access point was removed, but the player could not be told to reset.
%1</source>
        <translation>Der Zugangspunkt wurde entfernt, aber der Player konnte nicht zum Zurücksetzen aufgefordert werden.
%1</translation>
    </message>
</context>
<context>
    <name>CAboutDlg</name>
    <message>
        <source>Kestavon Setup PC Version </source>
        <translation>Kestavon Setup PC-Version </translation>
    </message>
</context>
<context>
    <name>CActionFeedback</name>
    <message>
        <source>the player</source>
        <translation>der Player</translation>
    </message>
    <message>
        <source>the player at %1</source>
        <translation>der Player unter %1</translation>
    </message>
    <message>
        <source>%1 is now called %2.</source>
        <translation>%1 heißt jetzt %2.</translation>
    </message>
    <message>
        <source>%1 switched its Wi-Fi on.</source>
        <translation>%1 hat sein WLAN eingeschaltet.</translation>
    </message>
    <message>
        <source>%1 switched its Wi-Fi off.</source>
        <translation>%1 hat sein WLAN ausgeschaltet.</translation>
    </message>
    <message>
        <source>%1 connected to the Wi-Fi network %2.</source>
        <translation>%1 hat sich mit dem WLAN-Netzwerk %2 verbunden.</translation>
    </message>
    <message>
        <source>%1 no longer keeps the Wi-Fi network %2.</source>
        <translation>%1 hat das WLAN-Netzwerk %2 nicht mehr gespeichert.</translation>
    </message>
    <message>
        <source>%1 forgot the Wi-Fi network %2 and is restarting.</source>
        <translation>%1 hat das WLAN-Netzwerk %2 vergessen und startet neu.</translation>
    </message>
    <message>
        <source>LAN</source>
        <translation>LAN</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>%1 stored its new %2 set-up and is restarting with it.</source>
        <translation>%1 hat seine neue %2-Einrichtung gespeichert und startet damit neu.</translation>
    </message>
    <message>
        <source>%1 stored its new %2 set-up; it takes effect at the next restart.</source>
        <translation>%1 hat seine neue %2-Einrichtung gespeichert; sie gilt ab dem nächsten Neustart.</translation>
    </message>
    <message>
        <source>%1 is restarting.</source>
        <translation>%1 startet neu.</translation>
    </message>
    <message>
        <source>Firmware update of %1: %2.</source>
        <translation>Firmware-Aktualisierung von %1: %2.</translation>
    </message>
</context>
<context>
    <name>CApplyTableModel</name>
    <message>
        <source>Player</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Aktuell</translation>
    </message>
    <message>
        <source>Wanted</source>
        <translation>Gewünscht</translation>
    </message>
    <message>
        <source>Pending reboot</source>
        <translation>Neustart ausstehend</translation>
    </message>
    <message>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 unter %2</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
</context>
<context>
    <name>CApplyTexts</name>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>unverified</source>
        <translation>unbestätigt</translation>
    </message>
    <message>
        <source>planned</source>
        <translation>geplant</translation>
    </message>
    <message>
        <source>ambiguous</source>
        <translation>mehrdeutig</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>applied</source>
        <translation>übernommen</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>nicht gesendet</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>not applied</source>
        <translation>nicht übernommen</translation>
    </message>
    <message>
        <source>pending reboot</source>
        <translation>Neustart ausstehend</translation>
    </message>
</context>
<context>
    <name>CBatchActions</name>
    <message>
        <source>
%1 of the chosen rows is left out; the Action column says why.</source>
        <translation>
%1 der gewählten Zeilen wird ausgelassen; die Spalte „Aktion“ nennt den Grund.</translation>
    </message>
    <message>
        <source>
%1 of the chosen rows are left out; the Action column says why.</source>
        <translation>
%1 der gewählten Zeilen werden ausgelassen; die Spalte „Aktion“ nennt den Grund.</translation>
    </message>
    <message>
        <source>F&amp;irmware…</source>
        <translation>F&amp;irmware…</translation>
    </message>
    <message>
        <source>Update the firmware of the chosen players</source>
        <translation>Die Firmware der gewählten Player aktualisieren</translation>
    </message>
    <message>
        <source>Wi-Fi o&amp;n</source>
        <translation>WLAN ei&amp;n</translation>
    </message>
    <message>
        <source>Switch Wi-Fi on for the chosen players</source>
        <translation>WLAN der gewählten Player einschalten</translation>
    </message>
    <message>
        <source>&amp;Wi-Fi off</source>
        <translation>&amp;WLAN aus</translation>
    </message>
    <message>
        <source>Switch Wi-Fi off for the chosen players</source>
        <translation>WLAN der gewählten Player ausschalten</translation>
    </message>
    <message>
        <source>Re&amp;boot</source>
        <translation>Neu&amp;starten</translation>
    </message>
    <message>
        <source>Restart the chosen players</source>
        <translation>Die gewählten Player neu starten</translation>
    </message>
    <message>
        <source>%1: %2 is under way. Wait for it, or cancel it on the overview.</source>
        <translation>%1: %2 läuft gerade. Warten Sie darauf oder brechen Sie es in der Übersicht ab.</translation>
    </message>
    <message>
        <source>None of the chosen players can be acted on; the Action column says why.</source>
        <translation>Für keinen der gewählten Player ist das möglich; die Spalte „Aktion“ nennt den Grund.</translation>
    </message>
    <message>
        <source>File open fail: %1 %2.</source>
        <translation>Datei kann nicht geöffnet werden: %1 %2.</translation>
    </message>
    <message>
        <source>Update the firmware of %1 to %2 with &quot;%3&quot;?
Each player downloads the image from this computer, then restarts and cannot play until it is back.%4</source>
        <translation>Firmware für %1 mit „%3“ auf %2 aktualisieren?
Jeder Player lädt das Image von diesem Computer, startet dann neu und kann erst wieder abspielen, wenn er zurück ist.%4</translation>
    </message>
    <message>
        <source>Firmware update</source>
        <translation>Firmware-Update</translation>
    </message>
    <message>
        <source>a firmware update of %1</source>
        <translation>Firmware-Update für %1</translation>
    </message>
    <message>
        <source>the firmware update could not start</source>
        <translation>das Firmware-Update konnte nicht beginnen</translation>
    </message>
    <message>
        <source>The image&apos;s name gives no version.
Expected version (the one the players run after the update):</source>
        <translation>Der Name des Images nennt keine Version.
Erwartete Version (die, mit der die Player nach dem Update laufen):</translation>
    </message>
    <message>
        <source>Expected version: give the version the players should run after the update, one word of at most %1 characters, such as 2.4.1. Nothing was sent.</source>
        <translation>Erwartete Version: Geben Sie die Version an, mit der die Player nach dem Update laufen sollen, ein Wort aus höchstens %1 Zeichen, etwa 2.4.1. Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>Switch Wi-Fi on for %1?%2</source>
        <translation>WLAN für %1 einschalten?%2</translation>
    </message>
    <message>
        <source>Switch Wi-Fi off for %1?
A player reached only over Wi-Fi can no longer be reached from here.%2</source>
        <translation>WLAN für %1 ausschalten?
Ein Player, der nur über WLAN erreichbar ist, ist von hier aus nicht mehr erreichbar.%2</translation>
    </message>
    <message>
        <source>Wi-Fi on</source>
        <translation>WLAN ein</translation>
    </message>
    <message>
        <source>Wi-Fi off</source>
        <translation>WLAN aus</translation>
    </message>
    <message>
        <source>switching Wi-Fi on for %1</source>
        <translation>WLAN wird für %1 eingeschaltet</translation>
    </message>
    <message>
        <source>switching Wi-Fi off for %1</source>
        <translation>WLAN wird für %1 ausgeschaltet</translation>
    </message>
    <message>
        <source>the batch could not start</source>
        <translation>der Auftrag konnte nicht beginnen</translation>
    </message>
    <message>
        <source>Restart %1?
Each stops playing and is away for a moment.%2</source>
        <translation>%1 neu starten?
Jeder unterbricht die Wiedergabe und ist kurz nicht erreichbar.%2</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Neustart</translation>
    </message>
    <message>
        <source>a restart of %1</source>
        <translation>Neustart für %1</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>wartet</translation>
    </message>
    <message>
        <source>Cancelling %1…</source>
        <translation>Wird abgebrochen: %1…</translation>
    </message>
    <message>
        <source>updated to %1</source>
        <translation>aktualisiert auf %1</translation>
    </message>
    <message>
        <source>updated</source>
        <translation>aktualisiert</translation>
    </message>
    <message>
        <source>restarting; it is away for a moment</source>
        <translation>startet neu; einen Moment nicht erreichbar</translation>
    </message>
    <message>
        <source>done</source>
        <translation>erledigt</translation>
    </message>
    <message>
        <source>no outcome was reported</source>
        <translation>es wurde kein Ergebnis gemeldet</translation>
    </message>
</context>
<context>
    <name>CBatchSummary</name>
    <message>
        <source>%1 succeeded</source>
        <translation>%1 erfolgreich</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1 cancelled</source>
        <translation>%1 abgebrochen</translation>
    </message>
    <message>
        <source>%1 left out</source>
        <translation>%1 ausgelassen</translation>
    </message>
    <message>
        <source>; the Action column says why</source>
        <translation>; die Spalte „Aktion“ nennt den Grund</translation>
    </message>
    <message>
        <source>1 player</source>
        <translation>1 Player</translation>
    </message>
    <message>
        <source>%1 players</source>
        <translation>%1 Player</translation>
    </message>
</context>
<context>
    <name>CBatchTargets</name>
    <message>
        <source>not answering in this search; nothing sent</source>
        <translation>antwortet bei dieser Suche nicht; nichts gesendet</translation>
    </message>
    <message>
        <source>its settings are on its own web page; nothing sent</source>
        <translation>seine Einstellungen stehen auf seiner eigenen Webseite; nichts gesendet</translation>
    </message>
    <message>
        <source>announced no udn, so it could not be found again after it restarts; nothing sent</source>
        <translation>hat keine UDN gemeldet und wäre nach dem Neustart nicht wiederzufinden; nichts gesendet</translation>
    </message>
    <message>
        <source>another chosen row answers at %1 too; nothing sent</source>
        <translation>eine andere gewählte Zeile antwortet ebenfalls unter %1; nichts gesendet</translation>
    </message>
</context>
<context>
    <name>CBrowserLoader</name>
    <message>
        <source>%1 is not Kestavon Setup&apos;s browser library.</source>
        <translation>%1 ist nicht die Browser-Bibliothek von Kestavon Setup.</translation>
    </message>
    <message>
        <source>The browser library was not found (looked for %1).</source>
        <translation>Die Browser-Bibliothek wurde nicht gefunden (gesucht: %1).</translation>
    </message>
</context>
<context>
    <name>CChosenPlayers</name>
    <message>
        <source> 1 chosen player was left out: %1.</source>
        <translation> 1 gewählter Player wurde ausgelassen: %1.</translation>
    </message>
    <message>
        <source> %1 chosen players were left out: %2.</source>
        <translation> %1 gewählte Player wurden ausgelassen: %2.</translation>
    </message>
</context>
<context>
    <name>CCommandBatch</name>
    <message>
        <source>under way…</source>
        <translation>läuft…</translation>
    </message>
</context>
<context>
    <name>CCredentialsPrompt</name>
    <message>
        <source>%1 (%2) asks you to sign in.</source>
        <translation>%1 (%2) bittet Sie, sich anzumelden.</translation>
    </message>
    <message>
        <source>
User name:</source>
        <translation>
Benutzername:</translation>
    </message>
    <message>
        <source>
Password:</source>
        <translation>
Passwort:</translation>
    </message>
</context>
<context>
    <name>CCsv</name>
    <message>
        <source>line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>a quote inside an unquoted field</source>
        <translation>ein Anführungszeichen in einem Feld ohne Anführungszeichen</translation>
    </message>
    <message>
        <source>text after a closing quote</source>
        <translation>Text nach einem schließenden Anführungszeichen</translation>
    </message>
    <message>
        <source>a quoted field is not closed</source>
        <translation>ein Feld in Anführungszeichen ist nicht geschlossen</translation>
    </message>
</context>
<context>
    <name>CDiagnoseDlg</name>
    <message>
        <source>Diagnose</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Checking</source>
        <translation>Prüfung läuft</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Checks</source>
        <translation>Prüfungen</translation>
    </message>
    <message>
        <source>&amp;Run again</source>
        <translation>&amp;Erneut prüfen</translation>
    </message>
    <message>
        <source>Run again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Checking adapters, ports, firewall and a test announcement…</source>
        <translation>Adapter, Ports, Firewall und eine Testankündigung werden geprüft…</translation>
    </message>
    <message>
        <source>All checks passed: nothing on this computer keeps players from answering. Players on another network answer to Scan range.</source>
        <translation>Alle Prüfungen bestanden: Nichts auf diesem Computer hindert Player am Antworten. Player in einem anderen Netzwerk antworten auf „Bereich durchsuchen“.</translation>
    </message>
    <message>
        <source>1 problem found; its fix is shown with it.</source>
        <translation>1 Problem gefunden; die Lösung steht dabei.</translation>
    </message>
    <message>
        <source>%1 problems found; each fix is shown with its problem.</source>
        <translation>%1 Probleme gefunden; jede Lösung steht bei ihrem Problem.</translation>
    </message>
    <message>
        <source>✔ ok</source>
        <translation>✔ in Ordnung</translation>
    </message>
    <message>
        <source>✖ problem</source>
        <translation>✖ Problem</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>in Ordnung</translation>
    </message>
    <message>
        <source>problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Fix:</source>
        <translation>Lösung:</translation>
    </message>
    <message>
        <source>Fix for %1</source>
        <translation>Lösung für %1</translation>
    </message>
</context>
<context>
    <name>CDoctor</name>
    <message>
        <source>announcements</source>
        <translation>Ankündigungen</translation>
    </message>
    <message>
        <source>firmware downloads</source>
        <translation>Firmware-Downloads</translation>
    </message>
    <message>
        <source>self-test</source>
        <translation>Selbsttest</translation>
    </message>
    <message>
        <source>not run: no adapter, or TCP 10014 is not free</source>
        <translation>nicht ausgeführt: kein Adapter, oder TCP 10014 ist nicht frei</translation>
    </message>
    <message>
        <source>clear the problems above</source>
        <translation>Beheben Sie die Probleme weiter oben</translation>
    </message>
    <message>
        <source>adapter %1</source>
        <translation>Adapter %1</translation>
    </message>
    <message>
        <source>%1 mask %2, sweeps %3</source>
        <translation>%1 Maske %2, durchsucht %3</translation>
    </message>
    <message>
        <source>adapters</source>
        <translation>Adapter</translation>
    </message>
    <message>
        <source>this computer has no IPv4 adapter</source>
        <translation>dieser Computer hat keinen IPv4-Adapter</translation>
    </message>
    <message>
        <source>connect it to the players&apos; network</source>
        <translation>Verbinden Sie ihn mit dem Netzwerk der Player</translation>
    </message>
    <message>
        <source>free, for %1</source>
        <translation>frei, für %1</translation>
    </message>
    <message>
        <source>cannot be bound (%1); another user&apos;s program may hold it</source>
        <translation>lässt sich nicht binden (%1); vermutlich belegt ihn ein Programm eines anderen Benutzers</translation>
    </message>
    <message>
        <source>find it with &apos;ss -ltnp sport = :%1&apos; as root and end it</source>
        <translation>Ermitteln Sie es als root mit &apos;ss -ltnp sport = :%1&apos; und beenden Sie es</translation>
    </message>
    <message>
        <source>held by %1%2</source>
        <translation>belegt von %1%2</translation>
    </message>
    <message>
        <source>: Kestavon Setup is running</source>
        <translation>: Kestavon Setup läuft</translation>
    </message>
    <message>
        <source>close %1</source>
        <translation>Schließen Sie %1</translation>
    </message>
    <message>
        <source>discovery does not listen</source>
        <translation>die Suche empfängt nicht</translation>
    </message>
    <message>
        <source>cannot connect to %1:10014: %2</source>
        <translation>keine Verbindung zu %1:10014: %2</translation>
    </message>
    <message>
        <source>let TCP 10014 in (see the firewall lines above)</source>
        <translation>Lassen Sie TCP 10014 durch (siehe die Firewall-Zeilen weiter oben)</translation>
    </message>
    <message>
        <source>an announcement to %1:10014 was received</source>
        <translation>eine Ankündigung an %1:10014 wurde empfangen</translation>
    </message>
    <message>
        <source>an announcement to %1:10014 was not taken in</source>
        <translation>eine Ankündigung an %1:10014 wurde nicht übernommen</translation>
    </message>
    <message>
        <source>run &apos;kestavon-cli discover&apos; to see whether players are found</source>
        <translation>Führen Sie &apos;kestavon-cli discover&apos; aus, um zu sehen, ob Player gefunden werden</translation>
    </message>
</context>
<context>
    <name>CDownloadRows</name>
    <message>
        <source>waiting for the player to fetch the image</source>
        <translation>wartet, bis der Player das Image abholt</translation>
    </message>
    <message>
        <source>downloading: %1 of %2 acknowledged</source>
        <translation>lädt: %1 von %2 bestätigt</translation>
    </message>
    <message>
        <source>downloaded; waiting for it to restart with %1</source>
        <translation>geladen; wartet auf den Neustart mit %1</translation>
    </message>
</context>
<context>
    <name>CExplorer1</name>
    <message>
        <source>Web pages cannot be shown: the browser could not be loaded.
%1</source>
        <translation>Webseiten können nicht angezeigt werden: Der Browser konnte nicht geladen werden.
%1</translation>
    </message>
    <message>
        <source>The browser runs without its sandbox because this tool runs as root.</source>
        <translation>Der Browser läuft ohne seine Sandbox, weil dieses Programm als root läuft.</translation>
    </message>
    <message>
        <source>The page at %1 could not be loaded: %2</source>
        <translation>Die Seite unter %1 konnte nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>The player&apos;s page links to an address elsewhere:

%1

Open it in your web browser?</source>
        <translation>Die Seite des Players verweist auf eine Adresse anderswo:

%1

In Ihrem Webbrowser öffnen?</translation>
    </message>
</context>
<context>
    <name>CFileCheck</name>
    <message>
        <source>does not exist</source>
        <translation>existiert nicht</translation>
    </message>
    <message>
        <source>is not a file</source>
        <translation>ist keine Datei</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation>kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <source>is too large (2 GiB or more)</source>
        <translation>ist zu groß (2 GiB oder mehr)</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>CFileUpLoader</name>
    <message>
        <source>Server Socket failed to send: %1</source>
        <translation>Server-Socket konnte nicht senden: %1</translation>
    </message>
</context>
<context>
    <name>CFirewallCheck</name>
    <message>
        <source>drops by default, accepts TCP 10014 and 10017</source>
        <translation>verwirft standardmäßig, lässt TCP 10014 und 10017 zu</translation>
    </message>
    <message>
        <source>drops by default and accepts no TCP %1</source>
        <translation>verwirft standardmäßig und lässt kein TCP %1 zu</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
    <message>
        <source>no input chain drops by default</source>
        <translation>keine Input-Chain verwirft standardmäßig</translation>
    </message>
    <message>
        <source>the kestavon-setup service is open</source>
        <translation>der Dienst kestavon-setup ist freigegeben</translation>
    </message>
    <message>
        <source>running, and the kestavon-setup service is not open</source>
        <translation>läuft, und der Dienst kestavon-setup ist nicht freigegeben</translation>
    </message>
    <message>
        <source>active, Kestavon Setup allowed</source>
        <translation>aktiv, Kestavon Setup erlaubt</translation>
    </message>
    <message>
        <source>active, and Kestavon Setup is not allowed</source>
        <translation>aktiv, und Kestavon Setup ist nicht erlaubt</translation>
    </message>
</context>
<context>
    <name>CFirmwareBatch</name>
    <message>
        <source>%1; nothing sent</source>
        <translation>%1; nichts gesendet</translation>
    </message>
    <message>
        <source>a download no chosen player made failed: %1</source>
        <translation>ein Download, den kein gewählter Player gestartet hat, ist fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>CFirmwareRollout</name>
    <message>
        <source>cannot serve the firmware: no image was read</source>
        <translation>die Firmware kann nicht bereitgestellt werden: Es wurde keine Image-Datei gelesen</translation>
    </message>
    <message>
        <source>cannot serve the firmware: %1</source>
        <translation>die Firmware kann nicht bereitgestellt werden: %1</translation>
    </message>
    <message>
        <source>cancelled: the download was cut at %1%</source>
        <translation>abgebrochen: Der Download wurde bei %1 % unterbrochen</translation>
    </message>
    <message>
        <source>firmware download not complete after %1 s</source>
        <translation>Firmware-Download nach %1 s nicht abgeschlossen</translation>
    </message>
</context>
<context>
    <name>CFirmwareUpdateDlg</name>
    <message>
        <source>waiting for the player to connect</source>
        <translation>warte auf die Verbindung des Players</translation>
    </message>
    <message>
        <source>downloading</source>
        <translation>Download läuft</translation>
    </message>
    <message>
        <source>the player stopped reading</source>
        <translation>der Player liest nicht mehr</translation>
    </message>
    <message>
        <source>checking the new version</source>
        <translation>prüfe die neue Version</translation>
    </message>
    <message>
        <source>Update Firmware</source>
        <translation>Firmware aktualisieren</translation>
    </message>
    <message>
        <source>Please download the latest firmware from Quenby Digital FTP server and use the PC Setup software for firmware update.Firmware update can also be done by using halvorin Control apps Firmware update.</source>
        <translation>Bitte laden Sie die neueste Firmware vom FTP-Server von Quenby Digital herunter und verwenden Sie die PC-Setup-Software für die Firmware-Aktualisierung. Die Firmware lässt sich auch mit der Firmware-Aktualisierung der halvorin-Control-Apps aktualisieren.</translation>
    </message>
    <message>
        <source>%1: its firmware version was not read</source>
        <translation>%1: Die Firmware-Version wurde nicht gelesen</translation>
    </message>
    <message>
        <source>%1 runs firmware %2</source>
        <translation>%1 hat die Firmware %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is empty: choose a firmware file.</source>
        <translation>&apos;%1&apos; ist leer: Wählen Sie eine Firmware-Datei.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is too large: a firmware file is smaller than 2 GiB.</source>
        <translation>&apos;%1&apos; ist zu groß: Eine Firmware-Datei ist kleiner als 2 GiB.</translation>
    </message>
    <message>
        <source>so the player cannot download the firmware from this computer; nothing was sent to it.</source>
        <translation>daher kann der Player die Firmware nicht von diesem Computer herunterladen; es wurde nichts an ihn gesendet.</translation>
    </message>
    <message>
        <source>TCP port %1 cannot be opened (%2), %3</source>
        <translation>TCP-Port %1 kann nicht geöffnet werden (%2), %3</translation>
    </message>
    <message>
        <source>TCP port %1 is held by %2, %3
Close that program and press &quot;Update&quot; again.</source>
        <translation>TCP-Port %1 ist von %2 belegt, %3
Beenden Sie dieses Programm und drücken Sie erneut „Aktualisieren“.</translation>
    </message>
    <message>
        <source>failed sending file:</source>
        <translation>Senden der Datei fehlgeschlagen:</translation>
    </message>
    <message>
        <source>cancelled before the player started to download</source>
        <translation>abgebrochen, bevor der Player mit dem Download begann</translation>
    </message>
    <message>
        <source>Updating Firmawre is continuing.
do you want to stop current task?</source>
        <translation>Die Firmware-Aktualisierung läuft noch.
Möchten Sie den laufenden Vorgang abbrechen?</translation>
    </message>
    <message>
        <source>The firmware update was stopped: the player&apos;s download was cut off before it had the whole file.</source>
        <translation>Die Firmware-Aktualisierung wurde abgebrochen: Der Download des Players wurde unterbrochen, bevor er die ganze Datei hatte.</translation>
    </message>
    <message>
        <source>cancelled: the download was cut off at %1%</source>
        <translation>abgebrochen: Der Download wurde bei %1 % unterbrochen</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The player has not fetched the firmware within %1 seconds.
A firewall blocking TCP port %2 of this computer is the likely cause.</source>
        <translation>Der Player hat die Firmware nicht innerhalb von %1 Sekunden abgerufen.
Wahrscheinliche Ursache ist eine Firewall, die TCP-Port %2 dieses Computers sperrt.</translation>
    </message>
    <message>
        <source>failed: the player did not connect within %1 seconds</source>
        <translation>fehlgeschlagen: Der Player hat sich nicht innerhalb von %1 Sekunden verbunden</translation>
    </message>
</context>
<context>
    <name>CFirmwareVersionWait</name>
    <message>
        <source>this computer does not hear players&apos; answers to a search</source>
        <translation>dieser Computer empfängt keine Antworten von Playern auf eine Suche</translation>
    </message>
    <message>
        <source>the player is not in the list of the last search</source>
        <translation>der Player steht nicht in der Liste der letzten Suche</translation>
    </message>
    <message>
        <source>neither the image&apos;s name nor the player told a version to compare with</source>
        <translation>weder der Name der Datei noch der Player nennt eine Version zum Vergleichen</translation>
    </message>
    <message>
        <source>the check of an earlier update is still running</source>
        <translation>die Prüfung einer früheren Aktualisierung läuft noch</translation>
    </message>
    <message>
        <source>cancelled while waiting for the player&apos;s restart; it has the whole image</source>
        <translation>abgebrochen beim Warten auf den Neustart des Players; er hat die ganze Datei erhalten</translation>
    </message>
    <message>
        <source>updated: it runs %1 after its restart</source>
        <translation>aktualisiert: Nach dem Neustart läuft %1</translation>
    </message>
    <message>
        <source>not updated: it still runs the old version %1</source>
        <translation>nicht aktualisiert: Es läuft noch die alte Version %1</translation>
    </message>
    <message>
        <source>not updated: it runs %1, not %2</source>
        <translation>nicht aktualisiert: Es läuft %1, nicht %2</translation>
    </message>
    <message>
        <source>the player did not come back within %1 s of the download</source>
        <translation>der Player war %1 s nach dem Download nicht wieder da</translation>
    </message>
    <message>
        <source>downloaded, but the new version cannot be checked: %1</source>
        <translation>heruntergeladen, aber die neue Version kann nicht geprüft werden: %1</translation>
    </message>
</context>
<context>
    <name>CHalvorinSetup101Dlg</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>A&amp;ll players</source>
        <translation>A&amp;lle Player</translation>
    </message>
    <message>
        <source>All players</source>
        <translation>Alle Player</translation>
    </message>
    <message>
        <source>Show every player (Esc)</source>
        <translation>Alle Player anzeigen (Esc)</translation>
    </message>
    <message>
        <source>failed device discovery</source>
        <translation>Gerätesuche fehlgeschlagen</translation>
    </message>
    <message>
        <source>another program, perhaps another user&apos;s</source>
        <translation>ein anderes Programm, vielleicht das eines anderen Benutzers</translation>
    </message>
    <message>
        <source>No player can answer: TCP port %1 is held by %2.</source>
        <translation>Kein Player kann antworten: TCP-Port %1 ist von %2 belegt.</translation>
    </message>
    <message>
        <source>No player can be found: TCP port %1, to which players answer a search, is held by %2.
Close it, then press Refresh.</source>
        <translation>Es kann kein Player gefunden werden: TCP-Port %1, an den Player auf eine Suche antworten, ist von %2 belegt.
Beenden Sie es und drücken Sie dann „Neu suchen“.</translation>
    </message>
    <message>
        <source>Refresh waits</source>
        <translation>Die neue Suche wartet</translation>
    </message>
    <message>
        <source>The adapter stays</source>
        <translation>Der Adapter bleibt</translation>
    </message>
    <message>
        <source>Reading the player&apos;s settings failed.</source>
        <translation>Die Einstellungen des Players konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>&amp;Diagnose…</source>
        <translation>&amp;Diagnose…</translation>
    </message>
    <message>
        <source>&amp;Scan range…</source>
        <translation>Be&amp;reich durchsuchen…</translation>
    </message>
    <message>
        <source>An action on several players is under way.
Quitting now cancels it. Do you want to quit anyway?</source>
        <translation>Eine Aktion für mehrere Player läuft.
Beenden bricht sie ab. Möchten Sie trotzdem beenden?</translation>
    </message>
    <message>
        <source>A player is still downloading its firmware from this computer.
Quitting now cuts the download. Do you want to quit anyway?</source>
        <translation>Ein Player lädt noch seine Firmware von diesem Computer herunter.
Beenden unterbricht den Download. Möchten Sie trotzdem beenden?</translation>
    </message>
    <message>
        <source>Reading %1 (%2)…</source>
        <translation>%1 (%2) wird gelesen…</translation>
    </message>
    <message>
        <source>Diagnose waits</source>
        <translation>Die Diagnose wartet</translation>
    </message>
    <message>
        <source>Scan range waits</source>
        <translation>Die Bereichssuche wartet</translation>
    </message>
    <message>
        <source>%1: an action on the chosen players is under way. Wait for it, or cancel it on the overview.</source>
        <translation>%1: Eine Aktion für die gewählten Player läuft. Warten Sie sie ab oder brechen Sie sie in der Übersicht ab.</translation>
    </message>
    <message>
        <source>The player at %1 does not open now</source>
        <translation>Der Player unter %1 öffnet sich jetzt nicht</translation>
    </message>
</context>
<context>
    <name>CInventoryExport</name>
    <message>
        <source>&apos;%1&apos; cannot be written: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>CNameText</name>
    <message>
        <source>holds a control character (U+%1)</source>
        <translation>enthält ein Steuerzeichen (U+%1)</translation>
    </message>
    <message>
        <source>is %1 bytes long (UTF-8); a player keeps at most %2</source>
        <translation>ist %1 Bytes lang (UTF-8); ein Player speichert höchstens %2</translation>
    </message>
</context>
<context>
    <name>COverviewController</name>
    <message>
        <source>The list of players seen before could not be read. It was set aside as &quot;%1&quot;; players are remembered afresh from now on.</source>
        <translation>Die Liste der bisher gesehenen Player konnte nicht gelesen werden. Sie wurde als „%1“ beiseitegelegt; Player werden ab jetzt neu gemerkt.</translation>
    </message>
</context>
<context>
    <name>COverviewModel</name>
    <message>
        <source>Reading failed: %1</source>
        <translation>Lesen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>LAN MAC</source>
        <translation>LAN-MAC</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Wi-Fi</source>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Answering; its settings are on its own web page</source>
        <translation>Antwortet; seine Einstellungen stehen auf seiner eigenen Webseite</translation>
    </message>
    <message>
        <source>Answering</source>
        <translation>Antwortet</translation>
    </message>
    <message>
        <source>Reading…</source>
        <translation>Wird gelesen…</translation>
    </message>
    <message>
        <source>not answering</source>
        <translation>antwortet nicht</translation>
    </message>
    <message>
        <source>not seen since %1</source>
        <translation>nicht gesehen seit %1</translation>
    </message>
    <message>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
</context>
<context>
    <name>COverviewPage</name>
    <message>
        <source>&amp;Forget</source>
        <translation>&amp;Vergessen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Player overview</source>
        <translation>Player-Übersicht</translation>
    </message>
    <message>
        <source>Filter (Ctrl+F)</source>
        <translation>Filter (Strg+F)</translation>
    </message>
    <message>
        <source>Filter players</source>
        <translation>Player filtern</translation>
    </message>
    <message>
        <source>Player count</source>
        <translation>Anzahl der Player</translation>
    </message>
    <message>
        <source>Players</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Forget the chosen players</source>
        <translation>Die gewählten Player vergessen</translation>
    </message>
    <message>
        <source>Forget the chosen players (Delete)</source>
        <translation>Die gewählten Player vergessen (Entf)</translation>
    </message>
    <message>
        <source>Cancel the action under way</source>
        <translation>Die laufende Aktion abbrechen</translation>
    </message>
    <message>
        <source>%1 player</source>
        <translation>%1 Player</translation>
    </message>
    <message>
        <source>%1 players</source>
        <translation>%1 Player</translation>
    </message>
    <message>
        <source>%1 of %2 player</source>
        <translation>%1 von %2 Player</translation>
    </message>
    <message>
        <source>%1 of %2 players</source>
        <translation>%1 von %2 Playern</translation>
    </message>
</context>
<context>
    <name>COverviewTools</name>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>JSON files (*.json)</source>
        <translation>JSON-Dateien (*.json)</translation>
    </message>
    <message>
        <source>Plans (*.json)</source>
        <translation>Pläne (*.json)</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>Inventory, plans and renames</source>
        <translation>Inventar, Pläne und Umbenennungen</translation>
    </message>
    <message>
        <source>&amp;Export inventory…</source>
        <translation>Inventar &amp;exportieren…</translation>
    </message>
    <message>
        <source>&amp;Save as plan…</source>
        <translation>Als &amp;Plan speichern…</translation>
    </message>
    <message>
        <source>&amp;Apply plan…</source>
        <translation>Plan &amp;anwenden…</translation>
    </message>
    <message>
        <source>&amp;Rename…</source>
        <translation>&amp;Umbenennen…</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Wird abgebrochen…</translation>
    </message>
    <message>
        <source>None of the chosen players answered this search: there is nothing to export.</source>
        <translation>Keiner der gewählten Player hat bei dieser Suche geantwortet: Es gibt nichts zu exportieren.</translation>
    </message>
    <message>
        <source>Export inventory</source>
        <translation>Inventar exportieren</translation>
    </message>
    <message>
        <source>reading…</source>
        <translation>wird gelesen…</translation>
    </message>
    <message>
        <source>Reading %1 for the inventory…</source>
        <translation>Inventar wird gelesen (%1)…</translation>
    </message>
    <message>
        <source>they did not answer this search</source>
        <translation>sie haben bei dieser Suche nicht geantwortet</translation>
    </message>
    <message>
        <source>not exported</source>
        <translation>nicht exportiert</translation>
    </message>
    <message>
        <source>exported, not read: %1</source>
        <translation>exportiert, nicht gelesen: %1</translation>
    </message>
    <message>
        <source>exported</source>
        <translation>exportiert</translation>
    </message>
    <message>
        <source>Inventory of %1 saved to %2.</source>
        <translation>Inventar für %1 in %2 gespeichert.</translation>
    </message>
    <message>
        <source> %1 could not be read; the file says why.</source>
        <translation> Nicht lesbar: %1; die Datei nennt den Grund.</translation>
    </message>
    <message>
        <source>Export cancelled; nothing was written.</source>
        <translation>Export abgebrochen; es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The inventory was not saved: %1</source>
        <translation>Das Inventar wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>None of the chosen players can be saved in a plan: only players of this tool&apos;s own models that answered this search can.</source>
        <translation>Keiner der gewählten Player kann in einem Plan gespeichert werden: Das geht nur mit Playern der eigenen Modelle dieses Programms, die bei dieser Suche geantwortet haben.</translation>
    </message>
    <message>
        <source>Save as plan</source>
        <translation>Als Plan speichern</translation>
    </message>
    <message>
        <source>Reading the settings of %1 for the plan…</source>
        <translation>Einstellungen für den Plan werden gelesen (%1)…</translation>
    </message>
    <message>
        <source>saved in the plan</source>
        <translation>im Plan gespeichert</translation>
    </message>
    <message>
        <source>not saved</source>
        <translation>nicht gespeichert</translation>
    </message>
    <message>
        <source>Plan of %1 saved to %2.</source>
        <translation>Plan für %1 in %2 gespeichert.</translation>
    </message>
    <message>
        <source> It holds no password: applying it takes each from %1 when set, else asks for it.</source>
        <translation> Er enthält kein Passwort: Beim Anwenden wird jedes aus %1 genommen, wenn gesetzt, sonst wird danach gefragt.</translation>
    </message>
    <message>
        <source>only players of this tool&apos;s own models that answered this search are saved</source>
        <translation>nur Player der eigenen Modelle dieses Programms, die bei dieser Suche geantwortet haben, werden gespeichert</translation>
    </message>
    <message>
        <source>Saving the plan was cancelled; nothing was written.</source>
        <translation>Das Speichern des Plans wurde abgebrochen; es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>The plan was not saved: %1</source>
        <translation>Der Plan wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>The plan could not be opened: %1</source>
        <translation>Der Plan konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Plan %1: %2</source>
        <translation>Plan %1: %2</translation>
    </message>
    <message>
        <source>plan: %1</source>
        <translation>Plan: %1</translation>
    </message>
    <message>
        <source>None of the chosen players can be renamed: only players of this tool&apos;s own models that answered this search can.</source>
        <translation>Keiner der gewählten Player kann umbenannt werden: Das geht nur mit Playern der eigenen Modelle dieses Programms, die bei dieser Suche geantwortet haben.</translation>
    </message>
    <message>
        <source>renaming…</source>
        <translation>wird umbenannt…</translation>
    </message>
    <message>
        <source>Renaming %1…</source>
        <translation>Umbenennen (%1)…</translation>
    </message>
    <message>
        <source>no outcome</source>
        <translation>kein Ergebnis</translation>
    </message>
    <message>
        <source>renamed to %1</source>
        <translation>umbenannt in %1</translation>
    </message>
    <message>
        <source>not renamed: %1</source>
        <translation>nicht umbenannt: %1</translation>
    </message>
    <message>
        <source>Renamed %1 of %2.</source>
        <translation>Umbenannt: %1; gewählt: %2.</translation>
    </message>
    <message>
        <source> 1 player was not renamed; the overview says why.</source>
        <translation> 1 Player wurde nicht umbenannt; die Übersicht nennt den Grund.</translation>
    </message>
    <message>
        <source> %1 players were not renamed; the overview says why.</source>
        <translation> %1 Player wurden nicht umbenannt; die Übersicht nennt den Grund.</translation>
    </message>
    <message>
        <source>only players of this tool&apos;s own models that answered this search can be renamed</source>
        <translation>nur Player der eigenen Modelle dieses Programms, die bei dieser Suche geantwortet haben, können umbenannt werden</translation>
    </message>
</context>
<context>
    <name>CPlan</name>
    <message>
        <source>is too large (more than 4 MiB)</source>
        <translation>ist zu groß (mehr als 4 MiB)</translation>
    </message>
    <message>
        <source>plan &apos;%1&apos; %2</source>
        <translation>Plan „%1“ %2</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation>kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>not valid JSON at offset %1: %2</source>
        <translation>kein gültiges JSON an Position %1: %2</translation>
    </message>
    <message>
        <source>a plan is a JSON list of entries</source>
        <translation>ein Plan ist eine JSON-Liste von Einträgen</translation>
    </message>
    <message>
        <source>is given twice</source>
        <translation>ist doppelt angegeben</translation>
    </message>
    <message>
        <source>not valid CSV: %1</source>
        <translation>kein gültiges CSV: %1</translation>
    </message>
    <message>
        <source>the CSV plan has no header line</source>
        <translation>der CSV-Plan hat keine Kopfzeile</translation>
    </message>
    <message>
        <source>column &apos;%1&apos; is not a plan field, or is given twice</source>
        <translation>Spalte „%1“ ist kein Planfeld oder ist doppelt angegeben</translation>
    </message>
    <message>
        <source>line %1 has %2 cells, the header %3</source>
        <translation>Zeile %1 hat %2 Zellen, die Kopfzeile %3</translation>
    </message>
    <message>
        <source>entry %1</source>
        <translation>Eintrag %1</translation>
    </message>
    <message>
        <source>entry %1 (%2)</source>
        <translation>Eintrag %1 (%2)</translation>
    </message>
    <message>
        <source>the plan lists no player</source>
        <translation>der Plan nennt keinen Player</translation>
    </message>
    <message>
        <source>an entry is a JSON object</source>
        <translation>ein Eintrag ist ein JSON-Objekt</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a MAC address</source>
        <translation>„%1“ ist keine MAC-Adresse</translation>
    </message>
    <message>
        <source>names its player by neither udn nor lanmac</source>
        <translation>nennt seinen Player weder per udn noch per lanmac</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is neither on nor off</source>
        <translation>„%1“ ist weder on noch off</translation>
    </message>
    <message>
        <source>not a plan field</source>
        <translation>kein Planfeld</translation>
    </message>
    <message>
        <source>missing</source>
        <translation>fehlt</translation>
    </message>
    <message>
        <source>must be a text</source>
        <translation>muss ein Text sein</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <source>must be an object with a mode</source>
        <translation>muss ein Objekt mit mode sein</translation>
    </message>
    <message>
        <source>applies only to mode static</source>
        <translation>gilt nur für mode static</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is neither static nor dhcp</source>
        <translation>„%1“ ist weder static noch dhcp</translation>
    </message>
    <message>
        <source>must be an object</source>
        <translation>muss ein Objekt sein</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not one of %2</source>
        <translation>„%1“ ist keiner der Werte %2</translation>
    </message>
    <message>
        <source>environment variable &apos;%1&apos; is not set</source>
        <translation>Umgebungsvariable „%1“ ist nicht gesetzt</translation>
    </message>
    <message>
        <source>must be an object with file and version</source>
        <translation>muss ein Objekt mit file und version sein</translation>
    </message>
    <message>
        <source>names the same player as entry %1</source>
        <translation>nennt denselben Player wie Eintrag %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is also planned for entry %2</source>
        <translation>„%1“ ist auch für Eintrag %2 geplant</translation>
    </message>
</context>
<context>
    <name>CPlanApply</name>
    <message>
        <source>cancelled before it was done</source>
        <translation>abgebrochen, bevor es erledigt war</translation>
    </message>
    <message>
        <source>%1 is %2 by more than one address (%3); nothing was sent to any of them</source>
        <translation>%1 wird von mehr als einer Adresse %2 (%3); an keine davon wurde etwas gesendet</translation>
    </message>
    <message>
        <source>no answer in time; given up</source>
        <translation>keine rechtzeitige Antwort; aufgegeben</translation>
    </message>
    <message>
        <source>announced</source>
        <translation>angekündigt</translation>
    </message>
    <message>
        <source>%1 is of model class %2, which this tool does not configure</source>
        <translation>%1 gehört zur Modellklasse %2, die dieses Programm nicht einrichtet</translation>
    </message>
    <message>
        <source>reported</source>
        <translation>gemeldet</translation>
    </message>
    <message>
        <source>cancelled while waiting for the player to come back with the new version</source>
        <translation>abgebrochen beim Warten darauf, dass der Player mit der neuen Version zurückkommt</translation>
    </message>
    <message>
        <source>not found again by udn within %1 s</source>
        <translation>innerhalb von %1 s nicht per udn wiedergefunden</translation>
    </message>
    <message>
        <source>the player runs %1 after the update</source>
        <translation>der Player läuft nach dem Update mit %1</translation>
    </message>
    <message>
        <source>read back: %1</source>
        <translation>Rücklesen: %1</translation>
    </message>
    <message>
        <source>%1 reads &apos;%2&apos;</source>
        <translation>%1 lautet „%2“</translation>
    </message>
    <message>
        <source>%1 in use is &apos;%2&apos;</source>
        <translation>%1 in Verwendung ist „%2“</translation>
    </message>
    <message>
        <source>found at %1, not at lan.ip</source>
        <translation>unter %1 gefunden, nicht unter lan.ip</translation>
    </message>
</context>
<context>
    <name>CPlanApplyDlg</name>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Anwenden</translation>
    </message>
    <message>
        <source>&amp;Retry failed</source>
        <translation>&amp;Fehlgeschlagene wiederholen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Apply plan</source>
        <translation>Plan anwenden</translation>
    </message>
    <message>
        <source>Plan: %1 (%2 players)</source>
        <translation>Plan: %1 (%2 Player)</translation>
    </message>
    <message>
        <source>Plan file</source>
        <translation>Plandatei</translation>
    </message>
    <message>
        <source>Changes</source>
        <translation>Änderungen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Retry failed</source>
        <translation>Fehlgeschlagene wiederholen</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Wird abgebrochen…</translation>
    </message>
    <message>
        <source>reading…</source>
        <translation>wird gelesen…</translation>
    </message>
    <message>
        <source>applying…</source>
        <translation>wird angewendet…</translation>
    </message>
    <message>
        <source>Reading the players…</source>
        <translation>Die Player werden gelesen…</translation>
    </message>
    <message>
        <source>Applying the plan to %1 players…</source>
        <translation>Der Plan wird auf %1 Player angewendet…</translation>
    </message>
    <message>
        <source>Cancelled: %1.</source>
        <translation>Abgebrochen: %1.</translation>
    </message>
    <message>
        <source>Dry run: %1. Nothing has been sent yet.</source>
        <translation>Probelauf: %1. Es wurde noch nichts gesendet.</translation>
    </message>
    <message>
        <source>Dry run: %1. There is nothing to apply.</source>
        <translation>Probelauf: %1. Es gibt nichts anzuwenden.</translation>
    </message>
    <message>
        <source>Applied to %1 players: %2.</source>
        <translation>Auf %1 Player angewendet: %2.</translation>
    </message>
</context>
<context>
    <name>CPlanPasswordPrompt</name>
    <message>
        <source>Network password</source>
        <translation>Netzwerkpasswort</translation>
    </message>
    <message>
        <source>The plan takes a network&apos;s password from the environment variable %1, which is not set. Type the password: it is used for this plan only and kept nowhere.</source>
        <translation>Der Plan nimmt das Passwort eines Netzwerks aus der Umgebungsvariablen %1, die nicht gesetzt ist. Geben Sie das Passwort ein: Es wird nur für diesen Plan verwendet und nirgends gespeichert.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
</context>
<context>
    <name>CPlanSnapshot</name>
    <message>
        <source>cancelled before every player was read</source>
        <translation>abgebrochen, bevor alle Player gelesen waren</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>no answer in time</source>
        <translation>keine rechtzeitige Antwort</translation>
    </message>
</context>
<context>
    <name>CPlanWriter</name>
    <message>
        <source>the plan would be refused by apply: %1</source>
        <translation>der Plan würde beim Anwenden abgelehnt: %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; cannot be written: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>CPlayerSession</name>
    <message>
        <source>No player is chosen: nothing was sent.</source>
        <translation>Kein Player ist ausgewählt: Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>The player at %1 could not be reached.</source>
        <translation>Der Player unter %1 war nicht erreichbar.</translation>
    </message>
    <message>
        <source>The player &quot;%1&quot; at %2 could not be reached.</source>
        <translation>Der Player „%1“ unter %2 war nicht erreichbar.</translation>
    </message>
</context>
<context>
    <name>CPortHolder</name>
    <message>
        <source>TCP port %1 is in use</source>
        <translation>TCP-Port %1 ist belegt</translation>
    </message>
    <message>
        <source>TCP port %1 is in use by %2</source>
        <translation>TCP-Port %1 ist belegt von %2</translation>
    </message>
</context>
<context>
    <name>CRenameDlg</name>
    <message>
        <source>Rename players</source>
        <translation>Player umbenennen</translation>
    </message>
    <message>
        <source>One pattern names all %1 players. %2 counts from 1 in the order shown, %3 is the current name, %4 the model and %5 the address.</source>
        <translation>Ein Muster benennt alle %1 Player. %2 zählt ab 1 in der angezeigten Reihenfolge, %3 ist der aktuelle Name, %4 das Modell und %5 die Adresse.</translation>
    </message>
    <message>
        <source>Room {n}</source>
        <translation>Raum {n}</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>Muster</translation>
    </message>
    <message>
        <source>&amp;Pattern:</source>
        <translation>&amp;Muster:</translation>
    </message>
    <message>
        <source>New names</source>
        <translation>Neue Namen</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Current name</source>
        <translation>Aktueller Name</translation>
    </message>
    <message>
        <source>New name</source>
        <translation>Neuer Name</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Umbenennen</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>cannot be sent: it %1</source>
        <translation>kann nicht gesendet werden: er %1</translation>
    </message>
    <message>
        <source>another player gets this name too</source>
        <translation>ein anderer Player erhält ebenfalls diesen Namen</translation>
    </message>
    <message>
        <source>Some players would get the same name.</source>
        <translation>Einige Player würden denselben Namen erhalten.</translation>
    </message>
    <message>
        <source>The new name for %1 %2.</source>
        <translation>Der neue Name für %1 %2.</translation>
    </message>
    <message>
        <source>%1 of the %2 players would share a name with another player. Rename them anyway?</source>
        <translation>%1 der %2 Player hätten denselben Namen wie ein anderer Player. Trotzdem umbenennen?</translation>
    </message>
</context>
<context>
    <name>CRenamePattern</name>
    <message>
        <source>The pattern is empty.</source>
        <translation>Das Muster ist leer.</translation>
    </message>
    <message>
        <source>The pattern has a &quot;{&quot; at position %1 that begins none of %2.</source>
        <translation>Das Muster hat an Position %1 ein „{“, mit dem keiner der Platzhalter %2 beginnt.</translation>
    </message>
    <message>
        <source>The pattern %1.</source>
        <translation>Das Muster %1.</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
</context>
<context>
    <name>CScanRangeDlg</name>
    <message>
        <source>Scan range</source>
        <translation>Bereich durchsuchen</translation>
    </message>
    <message>
        <source>Players on another network answer only when that network is searched. Give it as address/prefix, at most %1 addresses (/%2 or longer).</source>
        <translation>Player in einem anderen Netzwerk antworten nur, wenn dieses Netzwerk durchsucht wird. Geben Sie es als Adresse/Präfix an, mit höchstens %1 Adressen (/%2 oder länger).</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>&amp;Network:</source>
        <translation>&amp;Netzwerk:</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suchen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Network: %1.</source>
        <translation>Netzwerk: %1.</translation>
    </message>
</context>
<context>
    <name>CSearchStatus</name>
    <message>
        <source>this computer</source>
        <translation>diesem Computer</translation>
    </message>
</context>
<context>
    <name>CSetupDlg</name>
    <message>
        <source>Reading the LAN set-up failed.</source>
        <translation>Die LAN-Einrichtung konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Reading the Wi-Fi set-up failed.</source>
        <translation>Die WLAN-Einrichtung konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Do you want to reboot ?</source>
        <translation>Möchten Sie den Player neu starten?</translation>
    </message>
    <message>
        <source>Sending the LAN set-up failed.</source>
        <translation>Die LAN-Einrichtung konnte nicht gesendet werden.</translation>
    </message>
    <message>
        <source>Sending the Wi-Fi set-up failed.</source>
        <translation>Die WLAN-Einrichtung konnte nicht gesendet werden.</translation>
    </message>
    <message>
        <source>The player refused the LAN set-up.</source>
        <translation>Der Player hat die LAN-Einrichtung abgelehnt.</translation>
    </message>
    <message>
        <source>The player refused the Wi-Fi set-up.</source>
        <translation>Der Player hat die WLAN-Einrichtung abgelehnt.</translation>
    </message>
    <message>
        <source>The set-up was stored, but rebooting the player failed: it takes effect when the player restarts.
%1</source>
        <translation>Die Einrichtung wurde gespeichert, aber der Neustart des Players ist fehlgeschlagen: Sie gilt erst, wenn der Player neu startet.
%1</translation>
    </message>
    <message>
        <source>Rebooting the player failed.</source>
        <translation>Der Neustart des Players ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>CSetupMainView</name>
    <message>
        <source>the name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>the Wi-Fi state</source>
        <translation>WLAN-Zustand</translation>
    </message>
    <message>
        <source>the device information</source>
        <translation>Geräteinformationen</translation>
    </message>
    <message>
        <source>a setting</source>
        <translation>eine Einstellung</translation>
    </message>
    <message>
        <source>Reading %1 failed.</source>
        <translation>Lesen fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <source>Reading %1 failed: %2</source>
        <translation>Lesen fehlgeschlagen (%1): %2</translation>
    </message>
    <message>
        <source>The new name is empty.</source>
        <translation>Der neue Name ist leer.</translation>
    </message>
    <message>
        <source>The new name %1.</source>
        <translation>Der neue Name %1.</translation>
    </message>
    <message>
        <source>Renaming the player failed.</source>
        <translation>Das Umbenennen des Players ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The player refused the name &apos;%1&apos;.</source>
        <translation>Der Player hat den Namen &apos;%1&apos; abgelehnt.</translation>
    </message>
    <message>
        <source>Switching Wi-Fi on failed.</source>
        <translation>Das Einschalten des WLANs ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Switching Wi-Fi off failed.</source>
        <translation>Das Ausschalten des WLANs ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The player refused to switch its Wi-Fi on.</source>
        <translation>Der Player hat das Einschalten seines WLANs abgelehnt.</translation>
    </message>
    <message>
        <source>The player refused to switch its Wi-Fi off.</source>
        <translation>Der Player hat das Ausschalten seines WLANs abgelehnt.</translation>
    </message>
    <message>
        <source>Do you want to reboot %1?</source>
        <translation>Soll %1 neu gestartet werden?</translation>
    </message>
    <message>
        <source>Rebooting the player failed.</source>
        <translation>Der Neustart des Players ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>CSetupWebView</name>
    <message>
        <source>&apos;%1&apos; is not the address of a player; its page is not shown.</source>
        <translation>&apos;%1&apos; ist nicht die Adresse eines Players; seine Seite wird nicht angezeigt.</translation>
    </message>
</context>
<context>
    <name>CStaticSetupCheck</name>
    <message>
        <source> is empty</source>
        <translation> ist leer</translation>
    </message>
    <message>
        <source>: %1 is not an IPv4 address</source>
        <translation>: %1 ist keine IPv4-Adresse</translation>
    </message>
    <message>
        <source>: %1 names no host</source>
        <translation>: %1 bezeichnet keinen Host</translation>
    </message>
    <message>
        <source>: %1 is the broadcast address</source>
        <translation>: %1 ist die Broadcast-Adresse</translation>
    </message>
    <message>
        <source>: %1 is not a subnet mask</source>
        <translation>: %1 ist keine Subnetzmaske</translation>
    </message>
    <message>
        <source>: %1 would put every address in the player&apos;s subnet</source>
        <translation>: %1 würde jede Adresse in das Subnetz des Players legen</translation>
    </message>
    <message>
        <source>: %1 leaves the player alone in its subnet</source>
        <translation>: %1 lässt den Player allein in seinem Subnetz</translation>
    </message>
    <message>
        <source>is the address of the subnet %1/%2</source>
        <translation>ist die Adresse des Subnetzes %1/%2</translation>
    </message>
    <message>
        <source>is the broadcast address of the subnet %1/%2</source>
        <translation>ist die Broadcast-Adresse des Subnetzes %1/%2</translation>
    </message>
    <message>
        <source>: %1 is outside the subnet %2/%3</source>
        <translation>: %1 liegt außerhalb des Subnetzes %2/%3</translation>
    </message>
    <message>
        <source>: %1 is the player&apos;s own address</source>
        <translation>: %1 ist die eigene Adresse des Players</translation>
    </message>
</context>
<context>
    <name>CStatusLine</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>Suche läuft</translation>
    </message>
    <message>
        <source>&amp;Diagnose…</source>
        <translation>&amp;Diagnose…</translation>
    </message>
    <message>
        <source>Diagnose</source>
        <translation>Diagnose</translation>
    </message>
    <message>
        <source>Checks the adapters, ports and firewall that players need</source>
        <translation>Prüft die Adapter, Ports und die Firewall, die Player benötigen</translation>
    </message>
    <message>
        <source>&amp;Scan range…</source>
        <translation>Be&amp;reich durchsuchen…</translation>
    </message>
    <message>
        <source>Scan range</source>
        <translation>Bereich durchsuchen</translation>
    </message>
    <message>
        <source>Searches another network for players, given as a CIDR</source>
        <translation>Durchsucht ein anderes Netzwerk, angegeben als CIDR, nach Playern</translation>
    </message>
    <message>
        <source>&amp;About…</source>
        <translation>&amp;Über…</translation>
    </message>
    <message>
        <source>About Kestavon Setup</source>
        <translation>Über Kestavon Setup</translation>
    </message>
    <message>
        <source>Searching for players on %1 (%2)…</source>
        <translation>Suche nach Playern auf %1 (%2)…</translation>
    </message>
    <message>
        <source>Searching for players in %1…</source>
        <translation>Suche nach Playern in %1…</translation>
    </message>
    <message>
        <source>1 player found</source>
        <translation>1 Player gefunden</translation>
    </message>
    <message>
        <source>%1 players found</source>
        <translation>%1 Player gefunden</translation>
    </message>
    <message>
        <source>; %1 more answered, but the list holds no more. Scan a smaller range to see them.</source>
        <translation>; %1 weitere haben geantwortet, aber die Liste fasst keine weiteren. Durchsuchen Sie einen kleineren Bereich, um sie zu sehen.</translation>
    </message>
    <message>
        <source>No player answered on %1 (%2). Press Diagnose to see why.</source>
        <translation>Kein Player hat auf %1 (%2) geantwortet. Drücken Sie „Diagnose“, um den Grund zu sehen.</translation>
    </message>
    <message>
        <source>No player answered in %1. Press Diagnose to see why.</source>
        <translation>Kein Player hat in %1 geantwortet. Drücken Sie „Diagnose“, um den Grund zu sehen.</translation>
    </message>
</context>
<context>
    <name>CSweepRange</name>
    <message>
        <source>&apos;%1&apos; is not an IPv4 network such as 192.168.1.0/24</source>
        <translation>„%1“ ist kein IPv4-Netzwerk wie etwa 192.168.1.0/24</translation>
    </message>
    <message>
        <source>&apos;%1&apos; holds more than %2 addresses (use /%3 or longer)</source>
        <translation>„%1“ umfasst mehr als %2 Adressen (verwenden Sie /%3 oder länger)</translation>
    </message>
</context>
<context>
    <name>CUpdateListener</name>
    <message>
        <source>firmware download not served: the server stopped before it began</source>
        <translation>Firmware-Download nicht bedient: Der Server wurde beendet, bevor er begann</translation>
    </message>
</context>
<context>
    <name>CUploadFile</name>
    <message>
        <source>the file became shorter while it was read</source>
        <translation>die Datei wurde beim Lesen kürzer</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>File open fail: no firmware file was chosen</source>
        <translation>Datei kann nicht geöffnet werden: Es wurde keine Firmware-Datei gewählt</translation>
    </message>
    <message>
        <source>File open fail: %1 (%2)</source>
        <translation>Datei kann nicht geöffnet werden: %1 (%2)</translation>
    </message>
</context>
<context>
    <name>CVersionCheck</name>
    <message>
        <source>cancelled while waiting: %1</source>
        <translation>beim Warten abgebrochen: %1</translation>
    </message>
    <message>
        <source>cancelled before the player was found again</source>
        <translation>abgebrochen, bevor der Player wiedergefunden wurde</translation>
    </message>
    <message>
        <source>not updated: %1</source>
        <translation>nicht aktualisiert: %1</translation>
    </message>
    <message>
        <source>not back: not found again by udn within %1 s</source>
        <translation>nicht zurück: innerhalb von %1 s nicht über die UDN wiedergefunden</translation>
    </message>
    <message>
        <source>runs %1 so far</source>
        <translation>läuft bisher mit %1</translation>
    </message>
    <message>
        <source>runs %1</source>
        <translation>läuft mit %1</translation>
    </message>
    <message>
        <source>still %1</source>
        <translation>%1 (unverändert)</translation>
    </message>
    <message>
        <source>%1, not %2</source>
        <translation>%1, nicht %2</translation>
    </message>
</context>
<context>
    <name>CWindowPlanRunner</name>
    <message>
        <source>no outcome; it may not have been carried out</source>
        <translation>kein Ergebnis; möglicherweise wurde es nicht ausgeführt</translation>
    </message>
</context>
<context>
    <name>Template</name>
    <message>
        <source>&amp;About Kestavon Setup...</source>
        <translation>Ü&amp;ber Kestavon Setup...</translation>
    </message>
    <message>
        <source>About Kestavon Setup</source>
        <translation>Über Kestavon Setup</translation>
    </message>
    <message>
        <source>Ap Setting</source>
        <translation>Zugangspunkt-Einstellung</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Change Device Name</source>
        <translation>Gerätenamen ändern</translation>
    </message>
    <message>
        <source>Choose File</source>
        <translation>Datei auswählen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Default Gateway</source>
        <translation>Standard-Gateway</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>Geräteinformationen</translation>
    </message>
    <message>
        <source>Device List</source>
        <translation>Geräteliste</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Finds and configures players</source>
        <translation>Findet und konfiguriert Player</translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation>Firmware-Aktualisierung</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Kestavon Setup</source>
        <translation>Kestavon Setup</translation>
    </message>
    <message>
        <source>Kestavon Setup PC Version 1.0</source>
        <translation>Kestavon Setup PC-Version 1.0</translation>
    </message>
    <message>
        <source>Lan Setup</source>
        <translation>LAN-Einrichtung</translation>
    </message>
    <message>
        <source>Location : </source>
        <translation>Speicherort : </translation>
    </message>
    <message>
        <source>Network Adapter List</source>
        <translation>Liste der Netzwerkadapter</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Other Access Point</source>
        <translation>Anderer Zugangspunkt</translation>
    </message>
    <message>
        <source>Primary Dns Server</source>
        <translation>Primärer DNS-Server</translation>
    </message>
    <message>
        <source>Reboot</source>
        <translation>Neu starten</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Neu suchen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Secondary Dns Server</source>
        <translation>Sekundärer DNS-Server</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Statisch</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Subnetzmaske</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Wifi Network Selection</source>
        <translation>WLAN-Netzwerkauswahl</translation>
    </message>
    <message>
        <source>Wifi Setup</source>
        <translation>WLAN-Einrichtung</translation>
    </message>
    <message>
        <source>Windows sockets initialization failed.</source>
        <translation>Die Netzwerkschnittstelle konnte nicht initialisiert werden.</translation>
    </message>
    <message>
        <source>apply</source>
        <translation>übernehmen</translation>
    </message>
    <message>
        <source>close</source>
        <translation>schließen</translation>
    </message>
    <message>
        <source>current name :</source>
        <translation>aktueller Name :</translation>
    </message>
    <message>
        <source>encryptionkey :</source>
        <translation>Schlüssel :</translation>
    </message>
    <message>
        <source>essid :</source>
        <translation>ESSID :</translation>
    </message>
    <message>
        <source>firmware version</source>
        <translation>Firmware-Version</translation>
    </message>
    <message>
        <source>go to wifi selection</source>
        <translation>zur WLAN-Auswahl</translation>
    </message>
    <message>
        <source>input password</source>
        <translation>Passwort eingeben</translation>
    </message>
    <message>
        <source>lan ip address</source>
        <translation>LAN-IP-Adresse</translation>
    </message>
    <message>
        <source>lan mac address</source>
        <translation>LAN-MAC-Adresse</translation>
    </message>
    <message>
        <source>new name:</source>
        <translation>neuer Name:</translation>
    </message>
    <message>
        <source>password :</source>
        <translation>Passwort :</translation>
    </message>
    <message>
        <source>serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>setup</source>
        <translation>einrichten</translation>
    </message>
    <message>
        <source>wifi ip address</source>
        <translation>WLAN-IP-Adresse</translation>
    </message>
    <message>
        <source>wifi mac address</source>
        <translation>WLAN-MAC-Adresse</translation>
    </message>
    <message>
        <source>wifi off ( warining...)</source>
        <translation>WLAN aus ( Achtung...)</translation>
    </message>
    <message>
        <source>wifi on interface :</source>
        <translation>WLAN-Schnittstelle aktiv :</translation>
    </message>
    <message>
        <source>Kestavon Setup logo</source>
        <translation>Logo von Kestavon Setup</translation>
    </message>
    <message>
        <source>Wifi networks</source>
        <translation>WLAN-Netzwerke</translation>
    </message>
    <message>
        <source>address mode</source>
        <translation>Adressmodus</translation>
    </message>
    <message>
        <source>download progress</source>
        <translation>Download-Fortschritt</translation>
    </message>
    <message>
        <source>encryptionkey</source>
        <translation>Schlüssel</translation>
    </message>
</context>
</TS>
