<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>AboutBox</name>
    <message>
        <source>Version : %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>inconnue</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>A Propos du Tavrel Quenor</source>
        <translation>About Tavrel Quenor</translation>
    </message>
    <message>
        <source>Ouvrir l&apos;aide</source>
        <translation>Open the help</translation>
    </message>
    <message>
        <source>Ferme cette fenêtre et ouvre la page d&apos;aide de Tavrel</source>
        <translation>Closes this window and opens Tavrel&apos;s help page</translation>
    </message>
    <message>
        <source>Ce logiciel est gratuit. Il est le fruit d&apos;une collaboration entre Claire Dumontet, l&apos;IPERA et la société Quenor.</source>
        <translation>This software is free of charge. It is the fruit of a collaboration between Claire Dumontet, IPERA and the Quenor company.</translation>
    </message>
</context>
<context>
    <name>Axes</name>
    <message>
        <source>Droite</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Haut / Loin</source>
        <translation>Up / Far</translation>
    </message>
    <message>
        <source>Bas / Près</source>
        <translation>Down / Near</translation>
    </message>
    <message>
        <source>Est</source>
        <translation>East</translation>
    </message>
    <message>
        <source>Ouest</source>
        <translation>West</translation>
    </message>
    <message>
        <source>Nord</source>
        <translation>North</translation>
    </message>
    <message>
        <source>Sud</source>
        <translation>South</translation>
    </message>
    <message>
        <source>Après</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Avant</source>
        <translation>Before</translation>
    </message>
</context>
<context>
    <name>AxesPanel</name>
    <message>
        <source>Verrou</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Élargit la bande du repère</source>
        <translation>Widens the reference band</translation>
    </message>
    <message>
        <source>Rétrécit la bande du repère</source>
        <translation>Narrows the reference band</translation>
    </message>
    <message>
        <source>Garde la bande dans les proportions de la fenêtre quand sa taille change</source>
        <translation>Keeps the band in proportion to the window when the window&apos;s size changes</translation>
    </message>
</context>
<context>
    <name>ColourButton</name>
    <message>
        <source>Automatique</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Autres couleurs...</source>
        <translation>More colours...</translation>
    </message>
</context>
<context>
    <name>ColourPalette</name>
    <message>
        <source>Noir</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>Marron</source>
        <translation>Brown</translation>
    </message>
    <message>
        <source>Vert Olive foncé</source>
        <translation>Dark olive green</translation>
    </message>
    <message>
        <source>Vert foncé</source>
        <translation>Dark green</translation>
    </message>
    <message>
        <source>Bleu marine foncé</source>
        <translation>Dark navy blue</translation>
    </message>
    <message>
        <source>Bleu foncé</source>
        <translation>Dark blue</translation>
    </message>
    <message>
        <source>Indigo</source>
        <translation>Indigo</translation>
    </message>
    <message>
        <source>Gris foncé</source>
        <translation>Dark grey</translation>
    </message>
    <message>
        <source>Rouge focné</source>
        <translation>Dark red</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Jaune foncé</source>
        <translation>Dark yellow</translation>
    </message>
    <message>
        <source>Vert</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Bleu marine</source>
        <translation>Navy blue</translation>
    </message>
    <message>
        <source>Bleu</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Bleu-gris</source>
        <translation>Blue-grey</translation>
    </message>
    <message>
        <source>Gris 40%</source>
        <translation>Grey 40%</translation>
    </message>
    <message>
        <source>Rouge</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Orange clair</source>
        <translation>Light orange</translation>
    </message>
    <message>
        <source>Vert citron</source>
        <translation>Lime green</translation>
    </message>
    <message>
        <source>Vert océan</source>
        <translation>Sea green</translation>
    </message>
    <message>
        <source>Bleu eau</source>
        <translation>Aqua</translation>
    </message>
    <message>
        <source>Bleu clair</source>
        <translation>Light blue</translation>
    </message>
    <message>
        <source>Violet</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>Gris 50%</source>
        <translation>Grey 50%</translation>
    </message>
    <message>
        <source>Rose</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>Or</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>Jaune</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Vert vif</source>
        <translation>Bright green</translation>
    </message>
    <message>
        <source>Turquoise</source>
        <translation>Turquoise</translation>
    </message>
    <message>
        <source>Bleu ciel</source>
        <translation>Sky blue</translation>
    </message>
    <message>
        <source>Prune</source>
        <translation>Plum</translation>
    </message>
    <message>
        <source>Gris clair</source>
        <translation>Light grey</translation>
    </message>
    <message>
        <source>Rose clair</source>
        <translation>Light pink</translation>
    </message>
    <message>
        <source>Brun clair</source>
        <translation>Tan</translation>
    </message>
    <message>
        <source>Jaune clair</source>
        <translation>Light yellow</translation>
    </message>
    <message>
        <source>Vert pale</source>
        <translation>Pale green</translation>
    </message>
    <message>
        <source>Turquoise pale</source>
        <translation>Pale turquoise</translation>
    </message>
    <message>
        <source>Bleu pale</source>
        <translation>Pale blue</translation>
    </message>
    <message>
        <source>Lavande</source>
        <translation>Lavender</translation>
    </message>
    <message>
        <source>Blanc</source>
        <translation>White</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>tavrel : la copie de Tavrel qui tourne ne répond pas ; « --%1 » n&apos;a rien fait.
</source>
        <translation>tavrel: the running copy of Tavrel does not answer; &quot;--%1&quot; did nothing.
</translation>
    </message>
    <message>
        <source>Affiche la fenêtre si elle est masquée, la masque sinon.</source>
        <translation>Shows the window if it is hidden, hides it otherwise.</translation>
    </message>
    <message>
        <source>Affiche la fenêtre (sans lui donner le clavier).</source>
        <translation>Shows the window (without giving it the keyboard).</translation>
    </message>
    <message>
        <source>Masque la fenêtre.</source>
        <translation>Hides the window.</translation>
    </message>
    <message>
        <source>Passe au mode d&apos;affichage suivant.</source>
        <translation>Goes to the next display mode.</translation>
    </message>
    <message>
        <source>Descend l&apos;ouverture du cache d&apos;une ligne.</source>
        <translation>Moves the mask&apos;s opening one line down.</translation>
    </message>
    <message>
        <source>Remonte l&apos;ouverture du cache d&apos;une ligne.</source>
        <translation>Moves the mask&apos;s opening one line up.</translation>
    </message>
    <message>
        <source>Décale l&apos;ouverture du cache d&apos;une colonne vers la droite.</source>
        <translation>Moves the mask&apos;s opening one column to the right.</translation>
    </message>
    <message>
        <source>Décale l&apos;ouverture du cache d&apos;une colonne vers la gauche.</source>
        <translation>Moves the mask&apos;s opening one column to the left.</translation>
    </message>
    <message>
        <source>Ouvre les réglages.</source>
        <translation>Opens the settings.</translation>
    </message>
    <message>
        <source>Quitte Tavrel, en enregistrant comme « Quitter ».</source>
        <translation>Quits Tavrel, saving as &quot;Quit&quot; does.</translation>
    </message>
    <message>
        <source>Utilisation : %1 [option]

Sans option, lance Tavrel ou, s&apos;il tourne déjà, le met au premier plan.
Une option agit sur la copie qui tourne, comme le raccourci ou l&apos;entrée du menu de l&apos;icône du même nom ; --afficher et --basculer la lancent si aucune ne tourne.

Options :
</source>
        <translation>Usage: %1 [option]

Without an option, starts Tavrel or, if it is already running, brings it to the front.
An option acts on the running copy, as the shortcut or the tray icon&apos;s menu entry of the same name does; --afficher and --basculer start it if none is running.

Options:
</translation>
    </message>
    <message>
        <source>Affiche cette aide.</source>
        <translation>Shows this help.</translation>
    </message>
    <message>
        <source>Affiche la version de Tavrel.</source>
        <translation>Shows Tavrel&apos;s version.</translation>
    </message>
    <message>
        <source>%1 : Tavrel ne tourne pas ; « --%2 » n&apos;a rien fait. Lancez Tavrel d&apos;abord (ou utilisez --afficher).
</source>
        <translation>%1: Tavrel is not running; &quot;--%2&quot; did nothing. Start Tavrel first (or use --afficher).
</translation>
    </message>
    <message>
        <source>option inconnue « %1 »</source>
        <translation>unknown option &quot;%1&quot;</translation>
    </message>
    <message>
        <source>ligne de commande incorrecte</source>
        <translation>incorrect command line</translation>
    </message>
    <message>
        <source>argument inattendu « %1 »</source>
        <translation>unexpected argument &quot;%1&quot;</translation>
    </message>
    <message>
        <source>une seule action à la fois</source>
        <translation>only one action at a time</translation>
    </message>
    <message>
        <source>%1 : %2

</source>
        <translation>%1: %2

</translation>
    </message>
</context>
<context>
    <name>GlobalShortcuts</name>
    <message>
        <source>Tavrel : %1</source>
        <translation>Tavrel: %1</translation>
    </message>
</context>
<context>
    <name>LinkLabel</name>
    <message>
        <source>Ouvre %1 dans le navigateur</source>
        <translation>Opens %1 in the web browser</translation>
    </message>
</context>
<context>
    <name>OverlayWindow</name>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Maximiser</source>
        <translation>Maximise</translation>
    </message>
    <message>
        <source>Minimiser</source>
        <translation>Minimise</translation>
    </message>
    <message>
        <source>Restaurer</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Réglages</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Mode Cache</source>
        <translation>Mask Mode</translation>
    </message>
    <message>
        <source>Mode Repère</source>
        <translation>Axes Mode</translation>
    </message>
    <message>
        <source>Axes Espace</source>
        <translation>Space Axes</translation>
    </message>
    <message>
        <source>Axes Orientation</source>
        <translation>Compass Axes</translation>
    </message>
    <message>
        <source>Axes Temps (Horizontal)</source>
        <translation>Time Axes (Horizontal)</translation>
    </message>
    <message>
        <source>Axes Temps (Vertical)</source>
        <translation>Time Axes (Vertical)</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Choisit le mode d&apos;affichage : cache ou repère</source>
        <translation>Chooses the display mode: mask or axes</translation>
    </message>
    <message>
        <source>Axes</source>
        <translation>Axes</translation>
    </message>
    <message>
        <source>Choisit les axes dessinés dans le repère</source>
        <translation>Chooses the axes drawn in axes mode</translation>
    </message>
    <message>
        <source>Ouvre les réglages des couleurs, de la bordure et des textes</source>
        <translation>Opens the settings of the colours, the border and the texts</translation>
    </message>
    <message>
        <source>Ouvre la fenêtre « A propos », qui mène à la page d&apos;aide</source>
        <translation>Opens the &quot;About&quot; window, which leads to the help page</translation>
    </message>
    <message>
        <source>Réduit la fenêtre dans la barre des tâches</source>
        <translation>Minimises the window to the task bar</translation>
    </message>
    <message>
        <source>Agrandit la fenêtre à tout l&apos;écran</source>
        <translation>Enlarges the window to the whole screen</translation>
    </message>
    <message>
        <source>Rend à la fenêtre sa taille d&apos;avant</source>
        <translation>Gives the window back its earlier size</translation>
    </message>
    <message>
        <source>Ferme Tavrel</source>
        <translation>Closes Tavrel</translation>
    </message>
    <message>
        <source>Cache</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>Cache coloré dont la fenêtre laisse voir le programme en dessous</source>
        <translation>Coloured mask whose window shows the program underneath</translation>
    </message>
    <message>
        <source>Repère</source>
        <translation>Axes</translation>
    </message>
    <message>
        <source>Axes et repères posés sur le programme en dessous</source>
        <translation>Axes and marks laid over the program underneath</translation>
    </message>
    <message>
        <source>Chronologie</source>
        <translation>Time line</translation>
    </message>
    <message>
        <source>Axe du temps posé sur le programme en dessous</source>
        <translation>Time axis laid over the program underneath</translation>
    </message>
    <message>
        <source>Redimensionner</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>Poignée qui change la taille de la fenêtre</source>
        <translation>Grip that changes the window&apos;s size</translation>
    </message>
</context>
<context>
    <name>PopUpBrowser</name>
    <message>
        <source>Informations Quenor</source>
        <translation>Quenor news</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Masquer / afficher</source>
        <translation>Hide / show</translation>
    </message>
    <message>
        <source>Mode suivant</source>
        <translation>Next mode</translation>
    </message>
    <message>
        <source>Ligne suivante</source>
        <translation>Next line</translation>
    </message>
    <message>
        <source>Ligne précédente</source>
        <translation>Previous line</translation>
    </message>
    <message>
        <source>Colonne suivante</source>
        <translation>Next column</translation>
    </message>
    <message>
        <source>Colonne précédente</source>
        <translation>Previous column</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Options - Tavrel Quenor</source>
        <translation>Options - Tavrel Quenor</translation>
    </message>
    <message>
        <source> Visuel </source>
        <translation> Appearance </translation>
    </message>
    <message>
        <source>Couleur du cache : </source>
        <translation>Mask colour: </translation>
    </message>
    <message>
        <source>Fond</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Taille de la bordure : </source>
        <translation>Border size: </translation>
    </message>
    <message>
        <source>Couleur de la bordure : </source>
        <translation>Border colour: </translation>
    </message>
    <message>
        <source>Bordure</source>
        <translation>Border</translation>
    </message>
    <message>
        <source> Textes </source>
        <translation> Texts </translation>
    </message>
    <message>
        <source>Police : </source>
        <translation>Font: </translation>
    </message>
    <message>
        <source>Taille : </source>
        <translation>Size: </translation>
    </message>
    <message>
        <source>Couleur : </source>
        <translation>Colour: </translation>
    </message>
    <message>
        <source>Texte</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Fond : </source>
        <translation>Background: </translation>
    </message>
    <message>
        <source>Couleur de l&apos;axe : </source>
        <translation>Axis colour: </translation>
    </message>
    <message>
        <source>Axe</source>
        <translation>Axis</translation>
    </message>
    <message>
        <source> Raccourcis </source>
        <translation> Shortcuts </translation>
    </message>
    <message>
        <source>%1 : </source>
        <translation>%1: </translation>
    </message>
    <message>
        <source>Raccourci clavier, actif même quand un autre programme a le clavier ; Retour arrière l&apos;efface</source>
        <translation>Keyboard shortcut, active even when another program has the keyboard; Backspace clears it</translation>
    </message>
    <message>
        <source> Affichage </source>
        <translation> Display </translation>
    </message>
    <message>
        <source>Agrandir sur : </source>
        <translation>Maximise on: </translation>
    </message>
    <message>
        <source>Agrandir sur %1</source>
        <translation>Maximise on %1</translation>
    </message>
    <message>
        <source>Ce que couvre « Maximiser »</source>
        <translation>What &quot;Maximise&quot; covers</translation>
    </message>
    <message>
        <source>l&apos;écran de la fenêtre</source>
        <translation>the window&apos;s screen</translation>
    </message>
    <message>
        <source>tous les écrans</source>
        <translation>all screens</translation>
    </message>
    <message>
        <source>Opacité du cache : </source>
        <translation>Mask opacity: </translation>
    </message>
    <message>
        <source>Opacité du cache</source>
        <translation>Mask opacity</translation>
    </message>
    <message>
        <source>100 % : le cache cache tout ; moins : on devine ce qu&apos;il couvre (avec un compositeur)</source>
        <translation>100 %: the mask hides everything; less: what it covers shows faintly (with a compositor)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Couleur du cache</source>
        <translation>Mask colour</translation>
    </message>
    <message>
        <source>Couleur du cache en mode cache</source>
        <translation>Colour of the mask in mask mode</translation>
    </message>
    <message>
        <source>Couleur de l&apos;axe</source>
        <translation>Axis colour</translation>
    </message>
    <message>
        <source>Couleur des axes du repère</source>
        <translation>Colour of the axes in axes mode</translation>
    </message>
    <message>
        <source>Taille de la bordure</source>
        <translation>Border size</translation>
    </message>
    <message>
        <source>Épaisseur de la bordure, en pixels</source>
        <translation>Thickness of the border, in pixels</translation>
    </message>
    <message>
        <source>Couleur de la bordure</source>
        <translation>Border colour</translation>
    </message>
    <message>
        <source>Couleur de la bordure du cache</source>
        <translation>Colour of the border of the mask</translation>
    </message>
    <message>
        <source>Police</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Police des textes du repère</source>
        <translation>Font of the texts in axes mode</translation>
    </message>
    <message>
        <source>Taille des textes</source>
        <translation>Text size</translation>
    </message>
    <message>
        <source>Hauteur des caractères, en pixels</source>
        <translation>Height of the characters, in pixels</translation>
    </message>
    <message>
        <source>Couleur des textes</source>
        <translation>Text colour</translation>
    </message>
    <message>
        <source>Couleur des caractères</source>
        <translation>Colour of the characters</translation>
    </message>
    <message>
        <source>Fond des textes</source>
        <translation>Text background</translation>
    </message>
    <message>
        <source>Couleur du fond derrière les caractères</source>
        <translation>Colour of the background behind the characters</translation>
    </message>
    <message>
        <source>Enregistre les réglages et ferme la fenêtre</source>
        <translation>Saves the settings and closes the window</translation>
    </message>
    <message>
        <source>%1 ne peut servir de raccourci : il faut Ctrl, Alt ou Méta, ou une touche de fonction.</source>
        <translation>%1 cannot be a shortcut: it needs Ctrl, Alt or Meta, or a function key.</translation>
    </message>
    <message>
        <source>%1 est déjà le raccourci de « %2 ».</source>
        <translation>%1 is already the shortcut of &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>« %1 »</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>Indisponible (pris par un autre programme, refusé par le bureau ou donné à deux actions) : %1.</source>
        <translation>Unavailable (taken by another program, refused by the desktop or given to two actions): %1.</translation>
    </message>
</context>
<context>
    <name>ShortcutField</name>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>TimelinePanel</name>
    <message>
        <source>Avant</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>Passé</source>
        <translation>Past</translation>
    </message>
    <message>
        <source>Maintenant</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>Présent</source>
        <translation>Present</translation>
    </message>
    <message>
        <source>Après</source>
        <translation>After</translation>
    </message>
    <message>
        <source>Futur</source>
        <translation>Future</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>Afficher / masquer</source>
        <translation>Show / hide</translation>
    </message>
    <message>
        <source>Mode Cache</source>
        <translation>Mask Mode</translation>
    </message>
    <message>
        <source>Mode Repère</source>
        <translation>Axes Mode</translation>
    </message>
    <message>
        <source>Réglages</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
</context>
</TS>
