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
TEXT::Buon pomeriggio da {GROUND_NAME}dove {HOME_TEAM_NAME}affronta {AWAY_TEAM_NAME}oggi.
TEXT::Le squadre entrano in campo a {GROUND_NAME}per {HOME_TEAM_NAME}contro {AWAY_TEAM_NAME}e splende il sole.
REGISTER_ENTRY(1,0)
FIRST: Underway1
TEXT::Si parte qui a {GROUND_NAME}.
TEXT::L'arbitro dà il via a {HOME_TEAM_NAME}contro {AWAY_TEAM_NAME}.
REGISTER_ENTRY(4,0)
FIRST: HalfTime1
TEXT::Finisce il primo tempo con {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}all'intervallo.
REGISTER_ENTRY(6,0)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}finisce sul taccuino per quell'intervento.
TEXT::Cartellino giallo per {PLAYER_SURNAME}del {TEAM_NAME}e non può lamentarsi.
FIRST: Booked2
TEXT::L'arbitro ne ha viste abbastanza: {PLAYER_SURNAME}viene ammonito.
REGISTER_ENTRY(7,0)
FIRST: SentOff1
TEXT::{PLAYER_SURNAME}viene espulso e {TEAM_NAME}resta in dieci.
TEXT::Cartellino rosso! {PLAYER_SURNAME}esce, e {AGAINST_TEAM_NAME}adesso ci crede.
REGISTER_ENTRY(11,0)
TEXT::Rinvio dal fondo per {TEAM_NAME}dopo quell'azione.
TEXT::{PLAYER_SURNAME}batterà il rinvio dal fondo.
REGISTER_ENTRY(15,0)
SECOND: Whistle1
TEXT::Ecco il fischio ed è {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}all'intervallo.
REGISTER_ENTRY(15,1)
TEXT::Si alza la lavagnetta per il recupero alla fine del primo tempo.
REGISTER_ENTRY(15,2)
SECOND: Whistle1
TEXT::Siamo al novantesimo e il punteggio è {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}per ora.
REGISTER_ENTRY(15,3)
TEXT::Siamo entrati nel recupero qui a {GROUND_NAME}.
REGISTER_ENTRY(15,4)
TEXT::Cominciano i supplementari con {HOME_TEAM_NAME}e {AWAY_TEAM_NAME}ancora in parità.
REGISTER_ENTRY(17,0)
FIRST: Penalty1
TEXT::Rigore! {PLAYER_SURNAME}contro {KEEPER_SURNAME}adesso.
TEXT::{PLAYER_SURNAME}sistema il pallone sul dischetto, {KEEPER_SURNAME}aspetta sulla linea.
REGISTER_ENTRY(19,0)
FIRST: FullTime1
SECOND: Level1
TEXT::Finisce in parità: {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}al triplice fischio.
REGISTER_ENTRY(19,1)
FIRST: FullTime1
SECOND: Win1
TEXT::Finisce qui, e {HOME_TEAM_NAME}porta a casa i tre punti: {CURRENT_SCORE}il risultato finale.
REGISTER_ENTRY(19,2)
FIRST: FullTime1
SECOND: Win1
TEXT::Finisce qui, e {AWAY_TEAM_NAME}vince in trasferta: {CURRENT_SCORE}il risultato finale.
REGISTER_ENTRY(20,0)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}segna ed è tutto in parità sul {CURRENT_SCORE}adesso.
FIRST: Goal2
TEXT::Gol! {PLAYER_SURNAME}pareggia per {TEAM_NAME}sul {CURRENT_SCORE}qui.
REGISTER_ENTRY(20,1)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}segna per {TEAM_NAME}ed è {CURRENT_SCORE}per i padroni di casa.
FIRST: Goal2
TEXT::Gol! {PLAYER_SURNAME}batte il portiere e {HOME_TEAM_NAME}conduce {CURRENT_SCORE}adesso.
REGISTER_ENTRY(20,2)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}segna per {TEAM_NAME}ed è {CURRENT_SCORE}per gli ospiti.
FIRST: Goal2
TEXT::Gol! {PLAYER_SURNAME}trova la rete e {AWAY_TEAM_NAME}conduce {CURRENT_SCORE}adesso.
REGISTER_ENTRY(22,0)
TEXT::Rimessa laterale per {TEAM_NAME}lungo la fascia.
TEXT::{PLAYER_SURNAME}batte la rimessa per {TEAM_NAME}qui.
REGISTER_ENTRY(23,0)
FIRST: Corner1
TEXT::Calcio d'angolo per {TEAM_NAME}e {PLAYER_SURNAME}va a batterlo.
TEXT::{PLAYER_SURNAME}metterà in mezzo l'angolo per {TEAM_NAME}adesso.
REGISTER_ENTRY(30,0)
FIRST: Change1
TEXT::{TEAM_NAME}effettua un cambio: entra {PLAYER_SURNAME}, esce {TO_PLAYER_SURNAME}.
TEXT::{PLAYER_SURNAME}prende il posto di {TO_PLAYER_SURNAME}nel {TEAM_NAME}.
REGISTER_ENTRY(32,0)
TEXT::Finisce il primo tempo supplementare sul {CURRENT_SCORE}per ora.
REGISTER_ENTRY(32,1)
SECOND: Whistle1
TEXT::Finiscono i supplementari e siamo sul {CURRENT_SCORE}dopo i 120 minuti.
REGISTER_ENTRY(32,2)
TEXT::Si va ai rigori tra {HOME_TEAM_NAME}e {AWAY_TEAM_NAME}adesso.
REGISTER_END
