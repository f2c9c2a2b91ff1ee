! Expected listing lines of the point-query traces and of the diffraction print.
program gen
  implicit none
  integer :: level, u
  real :: vel(3), acc(3), xp(3), zw
  complex :: e, cv(4), sv(4), cg(4), s(3)
  real :: omega, fc, fs, cb, sb, phi
  integer :: j
  xp = (/3.0, 4.0, 40.0/)
  vel = (/1.5, 0.0, -0.25/)
  acc = (/2.0, 0.0, 3.0/)
  zw = 57.25
  open(newunit=u, file='point_query_traces.txt', status='replace')
  do level = 6, 10
    write(u,'(A,I0)') '# print level ', level
    if (level >= 7) write(u,'(/A,A)') ' ENTERING SUBROUTINE ', 'WSUR84'
    if (level >= 8) then
      write(u,'(A)') '    WITH COMMON INPUT PARAMETERS:'
      write(u,'(A,I3,A,I3,A,G10.4,A,G10.4,A,G10.4)') '    IW=', 1, ' IWTHE=', 5, ' H=', 16.0, ' T=', 12.0, ' TIME=', 2.5
    end if
    if (level >= 9) then
      write(u,'(A)') '    WITH COMMON OUTPUT PARAMETERS:'
      write(u,'(A,G10.4)') '    ZW=', zw
    end if
    if (level >= 7) write(u,'(A,A)') ' LEAVING SUBROUTINE ', 'WSUR84'
    if (level >= 7) write(u,'(/A,A)') ' ENTERING SUBROUTINE ', 'WKIN84'
    if (level >= 8) then
      write(u,'(A)') '    WITH COMMON INPUT PARAMETERS:'
      write(u,'(A,I3,A,I3,A,G10.4,A,G10.4,A,G10.4)') '    IW=', 1, 'IWTHE=', 5, 'H=', 16.0, 'T=', 12.0, ' Time_in=', 2.5
      write(u,'(A,3G10.4)') '    Pin: ', xp
    end if
    if (level >= 9) then
      write(u,'(A)') '    WITH COMMON OUTPUT PARAMETERS:'
      write(u,'(A,3G10.4,A,3G10.4)') '    WVEL: ', vel, ' WACC: ', acc
    end if
    if (level >= 10) then
      write(u,'(A)') '    INTERNAL PARAMETERS WKIN84:'
      write(u,'(A,3G10.4,A,3G10.4,A,G10.4)') '    VEL: ', vel, ' ACC: ', acc, ' ZW=', 0.0
    end if
    if (level >= 7) write(u,'(A,A)') ' LEAVING SUBROUTINE ', 'WKIN84'
  end do
  close(u)

  ! Diffraction print: omega 0.5, Fc = Fs = 2 (deep water at still water), direction terms
  ! 0.6 and 0.8, phase k X = 0.5; the scattered factors of the test's tank (diameter 20 centred at
  ! (100, 100), k 0.05, direction 30 degrees, point (6, 8)) as the diffraction routines give them.
  omega = 0.5; fc = 2.0; fs = 2.0; cb = 0.6; sb = 0.8; phi = 0.5
  e = cmplx(cos(phi), -sin(phi))
  s = (/ (-0.0224447362, -0.106649287), (-0.0269124322, -0.102934226), (-0.150646463, 0.0235559158) /)
  cv = (/ omega*fc*cb*e, omega*fc*sb*e, (0.0, 1.0)*omega*fs*e, (0.0, 0.0) /)
  sv = (/ omega*fc*s(1), omega*fc*s(2), omega*fs*s(3), (0.0, 0.0) /)
  cg = cv + sv
  open(newunit=u, file='diffraction_print.txt', status='replace')
  write(u,'(/A)') '     Final Results in WKIN84:'
  write(u,'(A)') '    Incoming Wave Velocity, x-y-z-Pin Direction:'
  call rows(u, (/' X-coordinate factor,         CV1 =   ', ' Y-coordinate factor,         CV2 =   ', &
                 ' Z-coordinate factor,         CV3 =   ', '    Pressure,                 CPR =   '/), cv)
  write(u,'(A)') '    Scattered Wave Velocity, x-y-z-Pin Direction:'
  call rows(u, (/' X-coordinate factor,       SCTVX =   ', ' Y-coordinate factor,       SCTVY =   ', &
                 ' Z-coordinate factor,       SCTVZ =   ', '    Pressure,               SCTPR =   '/), sv)
  write(u,'(A)') '    Resulting Wave Velocity, x-y-z-Pin Direction:'
  call rows(u, (/' X-coordinate factor,      CGVEL1 =   ', ' Y-coordinate factor,      CGVEL2 =   ', &
                 ' Z-coordinate factor,      CGVEL3 =   ', '    Pressure,              CGPRS  =   '/), cg)
  close(u)
contains
  subroutine rows(u, labels, v)
    integer, intent(in) :: u
    character(len=*), intent(in) :: labels(4)
    complex, intent(in) :: v(4)
    integer :: j
    real :: re, im, ph
    double precision :: md
    do j = 1, 4
      re = real(v(j)); im = aimag(v(j))
      md = sqrt(dble(re)**2 + dble(im)**2)
      if (re == 0.0 .and. im == 0.0) then
        ph = 0.0
      else if (re == 0.0) then
        ph = sign(1.5707964, im)
      else if (im == 0.0) then
        ph = 0.0
        if (re < 0.0) ph = 3.1415927
      else
        ph = atan2(im, re)
      end if
      write(u,'(A)') labels(j)
      write(u,'(5X,1P,4E15.5)') re, im, md, ph
    end do
  end subroutine
end program
