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
TEXT::Buon pomeriggio da {GROUND_NAME}dove {HOME_TEAM_NAME}affronta {AWAY_TEAM_NAME}oggi.
TEXT::Le squadre entrano in campo a {GROUND_NAME}per {HOME_TEAM_NAME}contro {AWAY_TEAM_NAME}e splende il sole.
REGISTER_ENTRY(1,0)
FIRST: Underway1
TEXT::Si comincia qui a {GROUND_NAME}proprio adesso.
TEXT::L'arbitro dà il via a {HOME_TEAM_NAME}contro {AWAY_TEAM_NAME}senza ritardi.
REGISTER_ENTRY(4,0)
FIRST: Underway1
TEXT::Calcio d'inizio per {TEAM_NAME}e si comincia.
REGISTER_ENTRY(4,1)
FIRST: Underway1
TEXT::{TEAM_NAME}batte il calcio d'avvio del secondo tempo.
REGISTER_ENTRY(4,2)
FIRST: Underway1
TEXT::{TEAM_NAME}batte il calcio d'avvio dei supplementari.
REGISTER_ENTRY(4,3)
FIRST: Underway1
TEXT::{TEAM_NAME}riparte per il secondo tempo supplementare.
REGISTER_ENTRY(6,0)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}viene ammonito per proteste: ha parlato troppo.
FIRST: Booked2
TEXT::Giallo per proteste: l'arbitro ne ha sentite abbastanza da {PLAYER_SURNAME}!
REGISTER_ENTRY(6,1)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}finisce sul taccuino per quell'intervento.
TEXT::Cartellino giallo per {PLAYER_SURNAME}del {TEAM_NAME}per un intervento imprudente, e non può lamentarsi.
FIRST: Booked2
TEXT::L'arbitro ne ha viste abbastanza di quegli interventi: {PLAYER_SURNAME}viene ammonito.
REGISTER_ENTRY(6,2)
FIRST: Booked1
TEXT::{PLAYER_SURNAME}viene ammonito per un intervento da dietro.
FIRST: Booked2
TEXT::Cartellino giallo per {PLAYER_SURNAME}del {TEAM_NAME}per un intervento da dietro.
REGISTER_ENTRY(7,0)
FIRST: SentOff1
TEXT::{PLAYER_SURNAME}viene espulso per proteste e {TEAM_NAME}resta in inferiorità numerica.
REGISTER_ENTRY(7,1)
FIRST: SentOff1
TEXT::Cartellino rosso! {PLAYER_SURNAME}viene espulso per un intervento pericoloso, e {TEAM_NAME}resta in inferiorità numerica.
TEXT::Rosso diretto per {PLAYER_SURNAME}dopo quell'intervento, e {AGAINST_TEAM_NAME}adesso ci crede.
REGISTER_ENTRY(7,2)
FIRST: SentOff1
TEXT::Secondo giallo per {PLAYER_SURNAME}ed è espulso: {TEAM_NAME}resta in inferiorità numerica.
REGISTER_ENTRY(11,0)
TEXT::Rinvio dal fondo per {TEAM_NAME}dopo quell'azione.
TEXT::{PLAYER_SURNAME}batterà il rinvio dal fondo.
REGISTER_ENTRY(15,0)
FIRST: HalfTime1
SECOND: Whistle1
TEXT::Ecco il fischio ed è {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}all'intervallo.
REGISTER_ENTRY(15,1)
TEXT::Si alza la lavagnetta per il recupero alla fine del primo tempo.
REGISTER_ENTRY(15,2)
SECOND: Whistle1
TEXT::L'arbitro fischia la fine dei tempi regolamentari.
REGISTER_ENTRY(15,3)
TEXT::Siamo entrati nel recupero qui a {GROUND_NAME}adesso.
TEXT::Siamo al novantesimo e il punteggio è {HOME_TEAM_NAME}{CURRENT_SCORE}{AWAY_TEAM_NAME}per ora.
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
TEXT::{PLAYER_SURNAME}segna e {TEAM_NAME}conduce {TEAM_SCORE}adesso.
FIRST: Goal2
TEXT::Gol! {PLAYER_SURNAME}trova la rete e {TEAM_NAME}è avanti {TEAM_SCORE}qui.
REGISTER_ENTRY(20,2)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}accorcia le distanze ma {TEAM_NAME}è sotto {TEAM_SCORE}adesso.
FIRST: Goal2
TEXT::Gol! {PLAYER_SURNAME}segna, ma {TEAM_NAME}è ancora sotto {TEAM_SCORE}!
REGISTER_ENTRY(20,3)
FIRST: Goal1
TEXT::Autogol! {PLAYER_SURNAME}la mette nella propria porta, ed è {CURRENT_SCORE}adesso.
FIRST: Goal2
TEXT::{PLAYER_SURNAME}la mette nella propria rete: un regalo per {AGAINST_TEAM_NAME}!
REGISTER_ENTRY(22,0)
TEXT::Rimessa laterale per {TEAM_NAME}lungo la fascia.
TEXT::{PLAYER_SURNAME}batte la rimessa per {TEAM_NAME}qui.
REGISTER_ENTRY(22,1)
TEXT::Rimessa lunga di {PLAYER_SURNAME}verso l'area.
REGISTER_ENTRY(22,2)
TEXT::{TEAM_NAME}dovrà ripetere la rimessa laterale.
REGISTER_ENTRY(23,0)
FIRST: Corner1
TEXT::Calcio d'angolo per {TEAM_NAME}e {PLAYER_SURNAME}va a batterlo.
TEXT::{PLAYER_SURNAME}metterà in mezzo l'angolo per {TEAM_NAME}adesso.
REGISTER_ENTRY(30,0)
FIRST: Change1
TEXT::{TEAM_NAME}effettua un cambio: entra {PLAYER_SURNAME}al posto di {TO_PLAYER_SURNAME}adesso.
TEXT::{PLAYER_SURNAME}prende il posto di {TO_PLAYER_SURNAME}nel {TEAM_NAME}adesso.
REGISTER_ENTRY(32,0)
TEXT::Finisce il primo tempo supplementare sul {CURRENT_SCORE}per ora.
REGISTER_ENTRY(32,1)
SECOND: Whistle1
TEXT::Finiscono i supplementari e siamo sul {CURRENT_SCORE}dopo i 120 minuti.
REGISTER_ENTRY(32,2)
TEXT::Si va ai rigori tra {HOME_TEAM_NAME}e {AWAY_TEAM_NAME}adesso.
REGISTER_ENTRY(5,0)
TEXT::{FROM_PLAYER_SURNAME}pesca {TO_PLAYER_SURNAME}con un gran lancio in avanti.
TEXT::Bel lancio lungo: {FROM_PLAYER_SURNAME}trova {TO_PLAYER_SURNAME}in profondità.
REGISTER_ENTRY(5,1)
TEXT::{FROM_PLAYER_SURNAME}regala il pallone, e {TO_PLAYER_SURNAME}ringrazia.
TEXT::Passaggio impreciso di {FROM_PLAYER_SURNAME}e {TO_PLAYER_SURNAME}si avventa sul pallone.
REGISTER_ENTRY(5,2)
TEXT::Che lancio di {FROM_PLAYER_SURNAME}a cercare {TO_PLAYER_SURNAME}dall'altra parte del campo!
TEXT::{FROM_PLAYER_SURNAME}cambia gioco e {TO_PLAYER_SURNAME}la addomestica con classe.
REGISTER_ENTRY(5,3)
TEXT::{FROM_PLAYER_SURNAME}prova il lancio lungo, ma lì non c'è nessuno.
TEXT::Troppo ambizioso {FROM_PLAYER_SURNAME}stavolta, e la palla si perde sul fondo.
REGISTER_ENTRY(9,0)
FIRST: Whistle1
TEXT::Punizione. {PLAYER_SURNAME}atterra {TO_PLAYER_SURNAME}e l'arbitro fischia.
TEXT::L'arbitro fischia fallo a {PLAYER_SURNAME}per quell'intervento.
REGISTER_ENTRY(9,1)
FIRST: Whistle1
TEXT::Decisione severa su {PLAYER_SURNAME}perché l'intervento sembrava regolare.
REGISTER_ENTRY(9,2)
TEXT::{PLAYER_SURNAME}la passa liscia, l'arbitro lascia correre.
REGISTER_ENTRY(10,0)
TEXT::Fischio dell'arbitro a favore di {TEAM_NAME}in questa azione.
REGISTER_ENTRY(10,1)
TEXT::{PLAYER_SURNAME}ha tenuto il pallone troppo a lungo, e la punizione va a {AGAINST_TEAM_NAME}stavolta.
REGISTER_ENTRY(10,2)
FIRST: Goal1
TEXT::Punizione a giro di {PLAYER_SURNAME}e la palla è in fondo al sacco!
REGISTER_ENTRY(10,3)
TEXT::{PLAYER_SURNAME}ci prova direttamente, {KEEPER_SURNAME}para.
REGISTER_ENTRY(12,0)
FIRST: Whistle1
TEXT::Fallo di mano di {PLAYER_SURNAME}e l'arbitro l'ha visto.
REGISTER_ENTRY(12,1)
TEXT::Il pallone ha colpito il braccio di {PLAYER_SURNAME}ma l'arbitro lascia giocare.
REGISTER_ENTRY(12,2)
FIRST: Whistle1
TEXT::Fallo di mano fischiato a {PLAYER_SURNAME}e lui non ci può credere.
REGISTER_ENTRY(12,3)
TEXT::Si reclama un fallo di mano di {PLAYER_SURNAME}in questa azione.
REGISTER_ENTRY(13,0)
FIRST: Goal2
TEXT::Ed è tripletta per {PLAYER_SURNAME}oggi!
REGISTER_ENTRY(14,0)
TEXT::{PLAYER_SURNAME}si alza per colpire di testa.
REGISTER_ENTRY(14,1)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}la mette di testa alle spalle di {KEEPER_SURNAME}ed è gol!
REGISTER_ENTRY(14,2)
TEXT::Colpo di testa di {PLAYER_SURNAME}centrale, {KEEPER_SURNAME}blocca senza problemi.
REGISTER_ENTRY(14,3)
TEXT::Colpo di testa che finisce sul fondo.
REGISTER_ENTRY(14,4)
TEXT::{PLAYER_SURNAME}vince il duello aereo.
TEXT::Buon colpo di testa di {PLAYER_SURNAME}in questa occasione.
REGISTER_ENTRY(14,5)
TEXT::{PLAYER_SURNAME}allontana di testa dalla propria area.
REGISTER_ENTRY(14,6)
TEXT::{PLAYER_SURNAME}colpisce di testa, palla di poco a lato del palo.
REGISTER_ENTRY(16,0)
FIRST: Whistle1
TEXT::Bandierina alzata: {PLAYER_SURNAME}è in fuorigioco.
TEXT::{PLAYER_SURNAME}è stato pescato in fuorigioco.
REGISTER_ENTRY(16,1)
FIRST: Whistle1
TEXT::Fuorigioco fischiato a {PLAYER_SURNAME}ma sembrava in linea.
REGISTER_ENTRY(16,2)
TEXT::{PLAYER_SURNAME}sembrava in fuorigioco, ma il gioco prosegue.
REGISTER_ENTRY(17,1)
FIRST: Penalty1
TEXT::L'arbitro indica il dischetto! {PLAYER_SURNAME}si presenta davanti a {KEEPER_SURNAME}adesso.
REGISTER_ENTRY(17,2)
TEXT::Ma quello non era rigore? L'arbitro fa cenno di proseguire.
REGISTER_ENTRY(17,3)
FIRST: Penalty1
TEXT::Rigore, e i giocatori del {AGAINST_TEAM_NAME}sono furiosi. {PLAYER_SURNAME}contro {KEEPER_SURNAME}adesso.
REGISTER_ENTRY(17,4)
FIRST: Goal1
TEXT::{PLAYER_SURNAME}spiazza {KEEPER_SURNAME}ed è gol!
REGISTER_ENTRY(17,5)
TEXT::{PLAYER_SURNAME}contro {KEEPER_SURNAME}dal dischetto.
REGISTER_ENTRY(17,6)
TEXT::{PLAYER_SURNAME}sbaglia il rigore!
REGISTER_ENTRY(18,0)
TEXT::{PLAYER_SURNAME}protesta con l'arbitro.
REGISTER_ENTRY(18,1)
TEXT::{PLAYER_SURNAME}non ci sta e lo fa sapere all'arbitro.
REGISTER_ENTRY(21,0)
TEXT::{PLAYER_SURNAME}calcia, ed è dentro!
REGISTER_ENTRY(21,1)
TEXT::{PLAYER_SURNAME}calcia, ma è a lato.
TEXT::Tiro di {PLAYER_SURNAME}che non inquadra la porta.
REGISTER_ENTRY(21,2)
TEXT::{PLAYER_SURNAME}calcia, {KEEPER_SURNAME}ci mette la mano.
REGISTER_ENTRY(21,3)
TEXT::Il pallone finisce fuori.
REGISTER_ENTRY(21,4)
TEXT::Il pallone finisce fuori.
REGISTER_ENTRY(21,5)
TEXT::Una deviazione, e il pallone finisce fuori.
REGISTER_ENTRY(24,0)
TEXT::L'angolo viene calciato in mezzo all'area.
REGISTER_ENTRY(24,1)
TEXT::Angolo battuto corto.
REGISTER_ENTRY(24,2)
TEXT::L'angolo viene giocato al limite dell'area.
REGISTER_ENTRY(25,0)
TEXT::{TEAM_NAME}fa girare bene la palla.
REGISTER_ENTRY(25,1)
TEXT::Splendido fraseggio di {TEAM_NAME}e gli avversari non la vedono proprio.
REGISTER_ENTRY(25,2)
TEXT::Quindici passaggi di fila per {TEAM_NAME}adesso!
REGISTER_ENTRY(26,0)
TEXT::{PLAYER_SURNAME}si inserisce in area.
REGISTER_ENTRY(26,1)
TEXT::{PLAYER_SURNAME}si inserisce centralmente.
REGISTER_ENTRY(28,0)
TEXT::{PLAYER_SURNAME}calcia, e {KEEPER_SURNAME}para!
TEXT::Grande risposta di {KEEPER_SURNAME}su {PLAYER_SURNAME}in questa occasione.
REGISTER_ENTRY(28,1)
TEXT::{PLAYER_SURNAME}calcia di fretta, e {KEEPER_SURNAME}blocca senza problemi.
REGISTER_ENTRY(29,0)
FIRST: Goal2
TEXT::{PLAYER_SURNAME}calcia di prima, e la palla vola in rete!
REGISTER_ENTRY(29,1)
TEXT::Mischia in area!
REGISTER_ENTRY(29,2)
TEXT::Il pallone è in rete, ma l'arbitro aveva già fischiato.
REGISTER_ENTRY(29,3)
TEXT::Oh no, è un autogol!
REGISTER_ENTRY(29,4)
TEXT::È dentro! {PLAYER_SURNAME}firma il gol.
REGISTER_ENTRY(29,5)
TEXT::{PLAYER_SURNAME}non vorrà più rivedere quest'azione.
REGISTER_ENTRY(31,0)
TEXT::{PLAYER_SURNAME}è di nuovo in piedi dopo le cure.
REGISTER_ENTRY(31,1)
TEXT::{PLAYER_SURNAME}è dolorante, ma stringe i denti e continua.
REGISTER_ENTRY(31,2)
TEXT::{PLAYER_SURNAME}non ce la fa e deve lasciare il campo.
REGISTER_END
