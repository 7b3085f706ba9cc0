<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="velbo-cells" tilewidth="64" tileheight="64" tilecount="61" columns="8">
 <image source="velbo-cells.png" width="512" height="512"/>
 <tile id="0">
  <properties>
   <property name="code" value="NO_CELL"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="#"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="code" value="BIG_2"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="+2"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="code" value="BIG_3"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="+3"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="code" value="BIG_4"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="+4"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="code" value="RANDOM_BRCIK"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="?"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="code" value="EMPTY_CELL"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="."/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="code" value="RED_BRICK"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="R"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="code" value="YELLOW_BRICK"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="Y"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="code" value="PURPLE_BRICK"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="P"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="code" value="BLUE_BRICK"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="B"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="code" value="ORANGE_BRICK"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="O"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="code" value="GREEN_BRICK"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="G"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="code" value="ROCKET_H"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="RH"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="code" value="ROCKET_V"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="RV"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="code" value="BOMB"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BM"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="code" value="DISCO_RED"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="CR"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="code" value="DISCO_YELLOW"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="CY"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="code" value="DISCO_PURPLE"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="CP"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="code" value="DISCO_BLUE"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="CB"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="code" value="DISCO_ORANGE"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="CO"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="code" value="DISCO_GREEN"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="CG"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="code" value="BALOON"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BL"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="code" value="BALOON_RED"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BLR"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="code" value="BALOON_YELLOW"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BLY"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="code" value="BALOON_PURPLE"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BLP"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="code" value="BALOON_BLUE"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BLB"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="code" value="BALOON_GREEN"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BLG"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="code" value="FALLING_TOY"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="TOY"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="code" value="BOX_1"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BX1"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="code" value="BOX_2"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BX2"/>
  </properties>
 </tile>
 <tile id="30">
  <properties>
   <property name="code" value="BOX_3"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BX3"/>
  </properties>
 </tile>
 <tile id="31">
  <properties>
   <property name="code" value="BOX_RED_1"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXR1"/>
  </properties>
 </tile>
 <tile id="32">
  <properties>
   <property name="code" value="BOX_RED_2"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXR2"/>
  </properties>
 </tile>
 <tile id="33">
  <properties>
   <property name="code" value="BOX_RED_3"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXR3"/>
  </properties>
 </tile>
 <tile id="34">
  <properties>
   <property name="code" value="BOX_YELLOW_1"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXY1"/>
  </properties>
 </tile>
 <tile id="35">
  <properties>
   <property name="code" value="BOX_YELLOW_2"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXY2"/>
  </properties>
 </tile>
 <tile id="36">
  <properties>
   <property name="code" value="BOX_YELLOW_3"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXY3"/>
  </properties>
 </tile>
 <tile id="37">
  <properties>
   <property name="code" value="BOX_PURPLE_1"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXP1"/>
  </properties>
 </tile>
 <tile id="38">
  <properties>
   <property name="code" value="BOX_PURPLE_2"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXP2"/>
  </properties>
 </tile>
 <tile id="39">
  <properties>
   <property name="code" value="BOX_PURPLE_3"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXP3"/>
  </properties>
 </tile>
 <tile id="40">
  <properties>
   <property name="code" value="BOX_BLUE_1"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXB1"/>
  </properties>
 </tile>
 <tile id="41">
  <properties>
   <property name="code" value="BOX_BLUE_2"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXB2"/>
  </properties>
 </tile>
 <tile id="42">
  <properties>
   <property name="code" value="BOX_BLUE_3"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BXB3"/>
  </properties>
 </tile>
 <tile id="43">
  <properties>
   <property name="code" value="BOX_METAL"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="MB"/>
  </properties>
 </tile>
 <tile id="44">
  <properties>
   <property name="code" value="HIT_AND_RESCUE"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="HR"/>
  </properties>
 </tile>
 <tile id="45">
  <properties>
   <property name="code" value="TWO_HITS"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="H2"/>
  </properties>
 </tile>
 <tile id="46">
  <properties>
   <property name="code" value="THREE_HITS"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="H3"/>
  </properties>
 </tile>
 <tile id="47">
  <properties>
   <property name="code" value="SPREAD"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="SP"/>
  </properties>
 </tile>
 <tile id="48">
  <properties>
   <property name="code" value="BIG_9_HIT"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="N9"/>
  </properties>
 </tile>
 <tile id="49">
  <properties>
   <property name="code" value="BIG_4_CLR_HIT"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="C4"/>
  </properties>
 </tile>
 <tile id="50">
  <properties>
   <property name="code" value="STRONG_FISH"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="SF"/>
  </properties>
 </tile>
 <tile id="51">
  <properties>
   <property name="code" value="SANDCASTLE"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="SC"/>
  </properties>
 </tile>
 <tile id="52">
  <properties>
   <property name="code" value="ON_OFF"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="OO"/>
  </properties>
 </tile>
 <tile id="53">
  <properties>
   <property name="code" value="BUBBLE_MAKER"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="BBM"/>
  </properties>
 </tile>
 <tile id="54">
  <properties>
   <property name="code" value="FALLING_AFTER_HIT"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="FAH"/>
  </properties>
 </tile>
 <tile id="55">
  <properties>
   <property name="code" value="OPEN_CLOSE_OPEN"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="OCO"/>
  </properties>
 </tile>
 <tile id="56">
  <properties>
   <property name="code" value="OPEN_CLOSE_CLOSE"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="OC"/>
  </properties>
 </tile>
 <tile id="57">
  <properties>
   <property name="code" value="MULTI_HIT"/>
   <property name="layer" type="int" value="1"/>
   <property name="token" value="MH"/>
  </properties>
 </tile>
 <tile id="58">
  <properties>
   <property name="code" value="NO_CELL"/>
   <property name="layer" type="int" value="2"/>
   <property name="token" value="."/>
  </properties>
 </tile>
 <tile id="59">
  <properties>
   <property name="code" value="BUBBLE"/>
   <property name="layer" type="int" value="2"/>
   <property name="token" value="BU"/>
  </properties>
 </tile>
 <tile id="60">
  <properties>
   <property name="code" value="WRAP_JELLY"/>
   <property name="layer" type="int" value="2"/>
   <property name="token" value="WJ"/>
  </properties>
 </tile>
</tileset>
