Commentary events, each with its number of commentary types:
0 1
1 1
2 0
3 0
4 1
5 0
6 1
7 1
8 0
9 0
10 0
11 1
12 0
13 0
14 0
15 5
16 0
17 1
18 0
19 3
20 3
21 0
22 1
23 1
24 0
25 0
26 0
27 0
28 0
29 0
30 1
31 0
32 3
33 0
34 0

REGISTER_ENTRY(0,0)
FIRST: Welcome1
TEXT::Einen schönen Nachmittag! Heute trifft {HOME_TEAM_NAME}auf {AWAY_TEAM_NAME}im Stadion {GROUND_NAME}vor vollen Rängen.
TEXT::Die Mannschaften laufen ein: {HOME_TEAM_NAME}gegen {AWAY_TEAM_NAME}im Stadion {GROUND_NAME}bei strahlendem Sonnenschein.
REGISTER_ENTRY(1,0)
FIRST: Underway1
TEXT::Im Stadion {GROUND_NAME}rollt jetzt der Ball.
TEXT::Der Schiedsrichter pfeift {HOME_TEAM_NAME}gegen {AWAY_TEAM_NAME}an.
REGISTER_ENTRY(4,0)
FIRST: HalfTime1
TEXT::Die erste Hälfte ist vorbei: {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}zur Pause.
REGISTER_ENTRY(6,0)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}sieht Gelb für dieses Foul.
TEXT::Gelbe Karte für {PLAYER_SURNAME}von {TEAM_NAME}und er kann sich nicht beschweren.
FIRST: Booked2
TEXT::Der Schiedsrichter hat genug gesehen: {PLAYER_SURNAME}wird verwarnt.
REGISTER_ENTRY(7,0)
FIRST: SentOff1
TEXT::{PLAYER_SURNAME}fliegt vom Platz und {TEAM_NAME}ist nur noch zu zehnt.
TEXT::Rote Karte! {PLAYER_SURNAME}muss gehen, und {AGAINST_TEAM_NAME}wittert jetzt seine Chance.
REGISTER_ENTRY(11,0)
TEXT::Abstoß für {TEAM_NAME}nach dieser Szene.
TEXT::{PLAYER_SURNAME}wird den Abstoß ausführen.
REGISTER_ENTRY(15,0)
SECOND: Whistle1
TEXT::Da ist der Pfiff: {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}zur Halbzeit.
REGISTER_ENTRY(15,1)
TEXT::Die Tafel geht hoch: Nachspielzeit am Ende der ersten Hälfte.
REGISTER_ENTRY(15,2)
SECOND: Whistle1
TEXT::Die neunzig Minuten sind um: {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}nach der regulären Spielzeit.
REGISTER_ENTRY(15,3)
TEXT::Im Stadion {GROUND_NAME}läuft jetzt die Nachspielzeit.
REGISTER_ENTRY(15,4)
TEXT::Die Verlängerung beginnt, {HOME_TEAM_NAME}und {AWAY_TEAM_NAME}sind noch gleichauf.
REGISTER_ENTRY(17,0)
FIRST: Penalty1
TEXT::Elfmeter! {PLAYER_SURNAME}tritt gegen {KEEPER_SURNAME}an.
TEXT::{PLAYER_SURNAME}legt sich den Ball auf den Punkt, {KEEPER_SURNAME}wartet auf der Linie.
REGISTER_ENTRY(19,0)
FIRST: FullTime1
SECOND: Level1
TEXT::Es endet unentschieden: {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}nach dem Schlusspfiff.
REGISTER_ENTRY(19,1)
FIRST: FullTime1
SECOND: Win1
TEXT::Abpfiff, und {HOME_TEAM_NAME}holt die Punkte: {CURRENT_SCORE}lautet das Endergebnis.
REGISTER_ENTRY(19,2)
FIRST: FullTime1
SECOND: Win1
TEXT::Abpfiff, und {AWAY_TEAM_NAME}gewinnt auswärts: {CURRENT_SCORE}lautet das Endergebnis.
REGISTER_ENTRY(20,0)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}trifft, und es steht {CURRENT_SCORE}unentschieden.
FIRST: Goal2
TEXT::Tor! {PLAYER_SURNAME}gleicht für {TEAM_NAME}zum {CURRENT_SCORE}aus.
REGISTER_ENTRY(20,1)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}trifft für {TEAM_NAME}und es steht {CURRENT_SCORE}für die Gastgeber.
FIRST: Goal2
TEXT::Tor! {PLAYER_SURNAME}überwindet den Torwart und {HOME_TEAM_NAME}führt jetzt mit {CURRENT_SCORE}daheim.
REGISTER_ENTRY(20,2)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}trifft für {TEAM_NAME}und es steht {CURRENT_SCORE}für die Gäste.
FIRST: Goal2
TEXT::Tor! {PLAYER_SURNAME}findet das Netz und {AWAY_TEAM_NAME}führt jetzt mit {CURRENT_SCORE}auswärts.
REGISTER_ENTRY(22,0)
TEXT::Einwurf für {TEAM_NAME}an der Seitenlinie.
TEXT::{PLAYER_SURNAME}führt den Einwurf für {TEAM_NAME}aus.
REGISTER_ENTRY(23,0)
FIRST: Corner1
TEXT::Ecke für {TEAM_NAME}und {PLAYER_SURNAME}geht hinüber, um sie zu treten.
TEXT::{PLAYER_SURNAME}bringt die Ecke für {TEAM_NAME}jetzt herein.
REGISTER_ENTRY(30,0)
FIRST: Change1
TEXT::{TEAM_NAME}wechselt: {PLAYER_SURNAME}kommt, {TO_PLAYER_SURNAME}geht.
TEXT::Bei {TEAM_NAME}kommt {PLAYER_SURNAME}für {TO_PLAYER_SURNAME}ins Spiel.
REGISTER_ENTRY(32,0)
TEXT::Die erste Hälfte der Verlängerung ist vorbei, es steht {CURRENT_SCORE}zum Seitenwechsel.
REGISTER_ENTRY(32,1)
SECOND: Whistle1
TEXT::Die Verlängerung ist vorbei, es steht {CURRENT_SCORE}nach hundertzwanzig Minuten.
REGISTER_ENTRY(32,2)
TEXT::Also muss das Elfmeterschießen zwischen {HOME_TEAM_NAME}und {AWAY_TEAM_NAME}entscheiden.
REGISTER_END
