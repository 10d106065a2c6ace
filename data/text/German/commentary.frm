Commentary events, each with its number of commentary types:
0 1
1 1
2 0
3 0
4 4
5 4
6 3
7 3
8 0
9 3
10 4
11 1
12 4
13 1
14 7
15 5
16 3
17 7
18 2
19 3
20 4
21 6
22 3
23 1
24 3
25 3
26 2
27 0
28 2
29 6
30 1
31 3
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
FIRST: Underway1
TEXT::Anstoß für {TEAM_NAME}und der Ball rollt.
REGISTER_ENTRY(4,1)
FIRST: Underway1
TEXT::{TEAM_NAME}stößt zur zweiten Hälfte an.
REGISTER_ENTRY(4,2)
FIRST: Underway1
TEXT::{TEAM_NAME}stößt zur Verlängerung an.
REGISTER_ENTRY(4,3)
FIRST: Underway1
TEXT::{TEAM_NAME}stößt zur zweiten Hälfte der Verlängerung an.
REGISTER_ENTRY(6,0)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}sieht Gelb wegen Meckerns: er hatte zu viel zu sagen.
FIRST: Booked2
TEXT::Der Schiedsrichter hat genug von {PLAYER_SURNAME}gehört: Gelb wegen Meckerns.
REGISTER_ENTRY(6,1)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}sieht Gelb für dieses Foul.
TEXT::Gelbe Karte für {PLAYER_SURNAME}von {TEAM_NAME}für dieses rücksichtslose Foul, und er kann sich nicht beschweren.
FIRST: Booked2
TEXT::Der Schiedsrichter hat genug von diesem Einsteigen gesehen: {PLAYER_SURNAME}wird verwarnt.
REGISTER_ENTRY(6,2)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}sieht Gelb für ein Foul von hinten.
FIRST: Booked2
TEXT::Gelbe Karte für {PLAYER_SURNAME}von {TEAM_NAME}nach einem Einsteigen von hinten.
REGISTER_ENTRY(7,0)
FIRST: SentOff1
TEXT::{PLAYER_SURNAME}fliegt wegen Meckerns vom Platz, und {TEAM_NAME}ist in Unterzahl.
REGISTER_ENTRY(7,1)
FIRST: SentOff1
TEXT::Rote Karte! {PLAYER_SURNAME}muss nach einem gefährlichen Foul vom Platz, und {TEAM_NAME}ist in Unterzahl.
TEXT::Glatt Rot für {PLAYER_SURNAME}nach diesem Einsteigen, und {AGAINST_TEAM_NAME}wittert jetzt seine Chance.
REGISTER_ENTRY(7,2)
FIRST: SentOff1
TEXT::Gelb-Rot für {PLAYER_SURNAME}und er muss runter: {TEAM_NAME}ist in Unterzahl.
REGISTER_ENTRY(11,0)
TEXT::Abstoß für {TEAM_NAME}nach dieser Szene.
TEXT::{PLAYER_SURNAME}wird den Abstoß ausführen.
REGISTER_ENTRY(15,0)
FIRST: HalfTime1
SECOND: Whistle1
TEXT::Da ist der Pfiff: {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}zur Halbzeit.
REGISTER_ENTRY(15,1)
TEXT::Die Tafel geht hoch: Nachspielzeit am Ende der ersten Hälfte.
REGISTER_ENTRY(15,2)
SECOND: Whistle1
TEXT::Der Schiedsrichter pfeift die reguläre Spielzeit ab.
REGISTER_ENTRY(15,3)
TEXT::Im Stadion {GROUND_NAME}läuft jetzt die Nachspielzeit.
TEXT::Die neunzig Minuten sind um: {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}nach der regulären Spielzeit.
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
TEXT::{PLAYER_SURNAME}trifft, und {TEAM_NAME}führt jetzt mit {TEAM_SCORE}!
FIRST: Goal2
TEXT::Tor! {PLAYER_SURNAME}findet das Netz, und {TEAM_NAME}liegt mit {TEAM_SCORE}vorn.
REGISTER_ENTRY(20,2)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}verkürzt für {TEAM_NAME}auf {TEAM_SCORE}!
FIRST: Goal2
TEXT::Tor! {PLAYER_SURNAME}trifft, doch {TEAM_NAME}liegt mit {TEAM_SCORE}weiter hinten.
REGISTER_ENTRY(20,3)
FIRST: Goal1
TEXT::Eigentor! {PLAYER_SURNAME}lenkt den Ball ins eigene Netz, es steht {CURRENT_SCORE}!
FIRST: Goal2
TEXT::{PLAYER_SURNAME}trifft ins eigene Tor: ein Geschenk für {AGAINST_TEAM_NAME}!
REGISTER_ENTRY(22,0)
TEXT::Einwurf für {TEAM_NAME}an der Seitenlinie.
TEXT::{PLAYER_SURNAME}führt den Einwurf für {TEAM_NAME}aus.
REGISTER_ENTRY(22,1)
TEXT::{PLAYER_SURNAME}mit einem weiten Einwurf in den Strafraum.
REGISTER_ENTRY(22,2)
TEXT::{TEAM_NAME}muss den Einwurf wiederholen.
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
REGISTER_ENTRY(5,0)
TEXT::{FROM_PLAYER_SURNAME}findet {TO_PLAYER_SURNAME}mit einem feinen Ball in die Spitze.
TEXT::Ein guter langer Ball, und {TO_PLAYER_SURNAME}bekommt ihn von {FROM_PLAYER_SURNAME}serviert.
REGISTER_ENTRY(5,1)
TEXT::{FROM_PLAYER_SURNAME}verliert den Ball, und {TO_PLAYER_SURNAME}sagt danke.
TEXT::Zu ungenau von {FROM_PLAYER_SURNAME}und {TO_PLAYER_SURNAME}geht dazwischen.
REGISTER_ENTRY(5,2)
TEXT::Was für ein Seitenwechsel von {FROM_PLAYER_SURNAME}auf {TO_PLAYER_SURNAME}quer über den ganzen Platz!
TEXT::{FROM_PLAYER_SURNAME}verlagert das Spiel, und {TO_PLAYER_SURNAME}nimmt den Ball gekonnt an.
REGISTER_ENTRY(5,3)
TEXT::{FROM_PLAYER_SURNAME}versucht es mit dem langen Ball, aber da ist keiner.
TEXT::Zu viel gewollt von {FROM_PLAYER_SURNAME}und der Ball rollt ins Leere.
REGISTER_ENTRY(9,0)
FIRST: Whistle1
TEXT::Freistoß. {PLAYER_SURNAME}wird für sein Einsteigen gegen {TO_PLAYER_SURNAME}zurückgepfiffen.
TEXT::Da pfeift der Schiedsrichter: Foul von {PLAYER_SURNAME}in dieser Szene.
REGISTER_ENTRY(9,1)
FIRST: Whistle1
TEXT::Eine harte Entscheidung gegen {PLAYER_SURNAME}nach einem scheinbar fairen Zweikampf.
REGISTER_ENTRY(9,2)
TEXT::{PLAYER_SURNAME}kommt damit durch, der Schiedsrichter lässt weiterspielen.
REGISTER_ENTRY(10,0)
TEXT::Pfiff, und {TEAM_NAME}bekommt den Freistoß.
REGISTER_ENTRY(10,1)
TEXT::{PLAYER_SURNAME}hat den Ball zu lange gehalten, und {AGAINST_TEAM_NAME}bekommt den Freistoß.
REGISTER_ENTRY(10,2)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}zirkelt den Freistoß ins Netz!
REGISTER_ENTRY(10,3)
TEXT::{PLAYER_SURNAME}versucht es direkt, {KEEPER_SURNAME}ist zur Stelle.
REGISTER_ENTRY(12,0)
FIRST: Whistle1
TEXT::Handspiel von {PLAYER_SURNAME}und der Schiedsrichter hat es gesehen.
REGISTER_ENTRY(12,1)
TEXT::Da ging der Ball an den Arm von {PLAYER_SURNAME}aber der Pfiff bleibt aus.
REGISTER_ENTRY(12,2)
FIRST: Whistle1
TEXT::Handspiel gegen {PLAYER_SURNAME}gepfiffen, und er kann es nicht fassen.
REGISTER_ENTRY(12,3)
TEXT::Da wird Handspiel von {PLAYER_SURNAME}reklamiert.
REGISTER_ENTRY(13,0)
FIRST: Goal2
TEXT::{PLAYER_SURNAME}schnürt heute den Hattrick!
REGISTER_ENTRY(14,0)
TEXT::{PLAYER_SURNAME}steigt hoch zum Kopfball.
REGISTER_ENTRY(14,1)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}köpft ihn an {KEEPER_SURNAME}vorbei ins Tor!
REGISTER_ENTRY(14,2)
TEXT::Der Kopfball von {PLAYER_SURNAME}landet direkt bei {KEEPER_SURNAME}in den Armen.
REGISTER_ENTRY(14,3)
TEXT::Der Ball wird ins Aus geköpft.
REGISTER_ENTRY(14,4)
TEXT::{PLAYER_SURNAME}gewinnt das Kopfballduell.
TEXT::Guter Kopfball von {PLAYER_SURNAME}in dieser Szene.
REGISTER_ENTRY(14,5)
TEXT::{PLAYER_SURNAME}köpft den Ball aus dem eigenen Strafraum.
REGISTER_ENTRY(14,6)
TEXT::{PLAYER_SURNAME}köpft am Pfosten vorbei.
REGISTER_ENTRY(16,0)
FIRST: Whistle1
TEXT::Die Fahne geht hoch: {PLAYER_SURNAME}steht im Abseits.
TEXT::{PLAYER_SURNAME}stand da im Abseits.
REGISTER_ENTRY(16,1)
FIRST: Whistle1
TEXT::Abseits gegen {PLAYER_SURNAME}aber das sah nach gleicher Höhe aus.
REGISTER_ENTRY(16,2)
TEXT::{PLAYER_SURNAME}schien im Abseits zu stehen, aber es geht weiter.
REGISTER_ENTRY(17,1)
FIRST: Penalty1
TEXT::Der Schiedsrichter zeigt auf den Punkt! {PLAYER_SURNAME}tritt jetzt gegen {KEEPER_SURNAME}an.
REGISTER_ENTRY(17,2)
TEXT::Das muss doch Elfmeter sein! Der Schiedsrichter winkt ab.
REGISTER_ENTRY(17,3)
FIRST: Penalty1
TEXT::Elfmeter, und {AGAINST_TEAM_NAME}ist außer sich. {PLAYER_SURNAME}tritt jetzt gegen {KEEPER_SURNAME}an.
REGISTER_ENTRY(17,4)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}schickt {KEEPER_SURNAME}in die falsche Ecke!
REGISTER_ENTRY(17,5)
TEXT::{PLAYER_SURNAME}gegen {KEEPER_SURNAME}vom Elfmeterpunkt.
REGISTER_ENTRY(17,6)
TEXT::{PLAYER_SURNAME}verschießt den Elfmeter!
REGISTER_ENTRY(18,0)
TEXT::{PLAYER_SURNAME}diskutiert mit dem Schiedsrichter.
REGISTER_ENTRY(18,1)
TEXT::{PLAYER_SURNAME}ist unzufrieden und lässt es den Schiedsrichter wissen.
REGISTER_ENTRY(21,0)
TEXT::{PLAYER_SURNAME}zieht ab, und der ist drin!
REGISTER_ENTRY(21,1)
TEXT::{PLAYER_SURNAME}zieht ab, aber der geht vorbei.
TEXT::Der Schuss von {PLAYER_SURNAME}geht daneben.
REGISTER_ENTRY(21,2)
TEXT::{PLAYER_SURNAME}schießt, {KEEPER_SURNAME}ist noch mit der Hand dran.
REGISTER_ENTRY(21,3)
TEXT::Der Ball geht ins Aus.
REGISTER_ENTRY(21,4)
TEXT::Der Ball geht ins Aus.
REGISTER_ENTRY(21,5)
TEXT::Abgefälscht, und der Ball geht ins Aus.
REGISTER_ENTRY(24,0)
TEXT::Die Ecke segelt in den Strafraum.
REGISTER_ENTRY(24,1)
TEXT::Die Ecke wird kurz ausgeführt.
REGISTER_ENTRY(24,2)
TEXT::Die Ecke wird an die Strafraumgrenze gespielt.
REGISTER_ENTRY(25,0)
TEXT::{TEAM_NAME}hält den Ball hier gut in den eigenen Reihen.
REGISTER_ENTRY(25,1)
TEXT::Herrliches Passspiel von {TEAM_NAME}und der Gegner kommt gar nicht ran.
REGISTER_ENTRY(25,2)
TEXT::{TEAM_NAME}spielt jetzt schon fünfzehn Pässe am Stück!
REGISTER_ENTRY(26,0)
TEXT::{PLAYER_SURNAME}startet in den Strafraum.
REGISTER_ENTRY(26,1)
TEXT::{PLAYER_SURNAME}läuft durch die Mitte an.
REGISTER_ENTRY(28,0)
TEXT::{PLAYER_SURNAME}schießt, und {KEEPER_SURNAME}hält!
TEXT::Da pariert {KEEPER_SURNAME}stark gegen {PLAYER_SURNAME}aus kurzer Distanz.
REGISTER_ENTRY(28,1)
TEXT::{PLAYER_SURNAME}schießt überhastet, und {KEEPER_SURNAME}hat keine Mühe.
REGISTER_ENTRY(29,0)
FIRST: Goal2
TEXT::{PLAYER_SURNAME}nimmt ihn direkt, und der Ball schlägt ein!
REGISTER_ENTRY(29,1)
TEXT::Gewühl im Strafraum!
REGISTER_ENTRY(29,2)
TEXT::Der Ball ist im Netz, aber der Schiedsrichter hatte schon abgepfiffen.
REGISTER_ENTRY(29,3)
TEXT::Oh nein, das ist ein Eigentor!
REGISTER_ENTRY(29,4)
TEXT::Drin ist das Ding! {PLAYER_SURNAME}hat getroffen.
REGISTER_ENTRY(29,5)
TEXT::{PLAYER_SURNAME}wird diese Szene nicht noch einmal sehen wollen.
REGISTER_ENTRY(31,0)
TEXT::{PLAYER_SURNAME}ist nach der Behandlung wieder auf den Beinen.
REGISTER_ENTRY(31,1)
TEXT::{PLAYER_SURNAME}ist angeschlagen, macht aber weiter.
REGISTER_ENTRY(31,2)
TEXT::{PLAYER_SURNAME}kann nicht weitermachen und muss raus.
REGISTER_END
