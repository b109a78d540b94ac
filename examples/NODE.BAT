@ECHO OFF
REM NODE1.BAT: one caller on node 1, started by kivo-node inside the DOS emulator.
REM RemoteAccess waits for a call; when the caller has gone, the emulator is left and
REM kivo-node runs KIVO on Linux.
C:
CD \RA
RA -N1
REM
REM Instead of leaving the emulator, dosemu2 can run KIVO from here with its UNIX
REM command, when its configuration allows Linux commands to be run ($_unix_exec):
REM   UNIX cd /srv/bbs/drive_c/KIVO ; KIVO_DRIVES="C=/srv/bbs/drive_c" TASK=1 kivo
REM DOSBox-X has no such command: leave the emulator and let the node script run KIVO.
REM Leave the emulator (dosemu2; under DOSBox-X the node script's -exit does it).
EXITEMU
